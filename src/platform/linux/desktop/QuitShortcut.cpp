#include "platform/linux/desktop/QuitShortcut.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace lumeno::platform {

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
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Quit) || QGuiApplication::modalWindow() != nullptr) {
        return false;
    }
    onQuit();
    return true;
}

} // namespace lumeno::platform
