#pragma once

#include <QObject>

#include <functional>

namespace lumeno::platform {

// The desktop's Quit key (Ctrl+Q on Linux desktops) in every window of the
// application, as the Quit entry of the status menu offers it. The menu's
// own shortcut reaches only an open menu; this one reaches the setup window,
// the About panel and the menu's window too. A modal alert keeps it out, so
// that an answer is never skipped by quitting under it.
class QuitShortcut final : public QObject {
public:
    // Watches the application's key presses until it is destroyed.
    explicit QuitShortcut(std::function<void()> onQuit);
    ~QuitShortcut() override;
    QuitShortcut(const QuitShortcut&) = delete;
    QuitShortcut& operator=(const QuitShortcut&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onQuit;
};

} // namespace lumeno::platform
