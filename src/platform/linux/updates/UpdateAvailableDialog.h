#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QPushButton;

namespace lumeno::platform {

// Tells the person that a newer version is out and asks what to do. It does
// not block: the answer arrives through `decided`, once.
class UpdateAvailableDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Answer { download, skip, remindLater };
    Q_ENUM(Answer)

    // The texts, already localized.
    struct Texts {
        QString windowTitle;
        QString heading;
        QString details;
        QString releaseNotes;
        QString download;
        QString skip;
        QString remindLater;
    };

    // Without release notes, their link is left out.
    UpdateAvailableDialog(const Texts& texts, const QUrl& releaseNotes);

signals:
    // For every click on the release notes link.
    void releaseNotesRequested(const QUrl& address);
    // Once, with the person's decision.
    void decided(Answer answer);

private:
    void answer(Answer chosen);

    bool answered = false;
};

} // namespace lumeno::platform
