#pragma once

#include <QDialog>
#include <QString>

namespace lumeno::platform {

// Says that a check is under way, with a busy bar and Cancel, from the
// moment the person asks until the answer is in. It does not block; Cancel,
// Escape and the frame's close box all emit cancelRequested, once.
class UpdateCheckingDialog final : public QDialog {
    Q_OBJECT

public:
    // The texts, already localized.
    struct Texts {
        QString windowTitle;
        QString heading;
        QString cancel;
    };

    explicit UpdateCheckingDialog(const Texts& texts);

signals:
    // Once, by Cancel, Escape or the close box.
    void cancelRequested();

private:
    void cancel();

    bool cancelled = false;
};

} // namespace lumeno::platform
