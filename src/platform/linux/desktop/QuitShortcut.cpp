#include "platform/linux/desktop/QuitShortcut.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace lumeno::platform {

namespace {

constexpr QKeyCombination quitKey(Qt::ControlModifier, Qt::Key_Q);

} // namespace

QuitShortcut::QuitShortcut(std::function<void()> onQuit) : onQuit(std::move(onQuit))
{
    qGuiApp->installEventFilter(this);
}

QuitShortcut::~QuitShortcut()
{
    if (qGuiApp != nullptr) {
        qGuiApp->removeEventFilter(this);
    }
}

bool QuitShortcut::eventFilter(QObject* watched, QEvent* event)
{
    // Every key press passes through each object on its way to the focused
    // widget; only the one addressed to a window counts once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) {
        return false;
    }
    // Ctrl+Q itself rather than the theme's Quit binding: every Linux desktop
    // quits with it, while a theme that follows another system binds nothing.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->keyCombination() != quitKey || QGuiApplication::modalWindow() != nullptr) {
        return false;
    }
    onQuit();
    return true;
}

} // namespace lumeno::platform
