#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QPushButton;

namespace lumeno::platform {

// Tells the person that a newer version is out and asks what to do. It does
// not block: the answer arrives through onAnswer, once.
class UpdateAvailableDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Answer { download, skip, remindLater };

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

    // Called for every click on the release notes link.
    std::function<void(const QUrl&)> onOpenReleaseNotes = [](const QUrl&) {};
    std::function<void(Answer)> onAnswer = [](Answer) {};

private:
    void answer(Answer chosen);

    bool answered = false;
};

} // namespace lumeno::platform
