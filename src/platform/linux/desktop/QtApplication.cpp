#include "platform/linux/desktop/QtApplication.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSessionManager>
#include <QWindow>

#include <algorithm>

namespace lumeno::platform {

QtApplication::QtApplication() : context(std::make_unique<QObject>())
{
    // Closing the setup window must never end a tray utility by itself; the
    // delegate is asked instead.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, context.get(), [this] { lastWindowClosed(); });
    // Only the autostart entry ("Start at Login") may start Lumeno at login.
    // Qt tells an X11 session manager to restart it otherwise, and the
    // desktops that restore sessions (Plasma, Xfce, MATE) then start it
    // whatever that setting says, or a second time. Qt sends the hint with
    // every answer to the session manager's "save yourself" and asks the
    // program in one of these two signals first, depending on the kind of
    // save.
    const auto neverRestart = [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, context.get(), neverRestart, Qt::DirectConnection);
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, context.get(), neverRestart, Qt::DirectConnection);
}

QtApplication::~QtApplication() = default;

void QtApplication::setActivationPolicy(ActivationPolicy value)
{
    // Qt has no dock or taskbar policy of its own: an accessory shows no
    // window until it is asked to, and the window facility keeps its windows
    // out of the taskbar when it sees this policy.
    policy = value;
}

void QtApplication::run()
{
    if (terminating) {
        return;
    }
    QMetaObject::invokeMethod(context.get(), [this] { finishLaunching(); }, Qt::QueuedConnection);
    QGuiApplication::exec();
    // Someone other than terminate() stopped the loop.
    willTerminate();
}

void QtApplication::terminate()
{
    if (terminating) {
        return;
    }
    willTerminate();
    // Does nothing while no loop runs; run() then returns at once.
    QGuiApplication::exit(0);
}

void QtApplication::activate()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible()) {
            window->raise();
            window->requestActivate();
        }
    }
    raiseOpenAlert();
}

void QtApplication::raiseOpenAlert()
{
    // A modal alert waits for an answer and blocks the other windows; any
    // window raised above it would only look stuck.
    if (QWindow* alert = QGuiApplication::modalWindow()) {
        alert->raise();
        alert->requestActivate();
    }
}

void QtApplication::activateIgnoringOtherApps(bool)
{
    activate();
}

void QtApplication::reopen(const ActivationRequest& request)
{
    lastRequest = request;
    if (!launched) {
        // Came in before the launch call ran: answer it right after.
        reopenAfterLaunch = true;
        return;
    }
    if (terminating || !delegate) {
        return;
    }
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const bool hasVisibleWindows =
        std::any_of(windows.begin(), windows.end(), [](const QWindow* window) { return window->isVisible(); });
    delegate->applicationShouldHandleReopen(hasVisibleWindows);
    raiseOpenAlert();
}

void QtApplication::stepBrightness(BrightnessStepRequest request, StepOutcome answer)
{
    if (!launched || terminating || !delegate) {
        answer(std::nullopt);
        return;
    }
    // A step still being written when termination begins is answered no by
    // the delegate; say why.
    delegate->applicationShouldStepBrightness(request, [this, answer = std::move(answer)](bool taken) {
        answer(terminating ? std::nullopt : std::optional(taken));
    });
}

void QtApplication::finishLaunching()
{
    if (terminating || launched) {
        return;
    }
    launched = true;
    if (delegate) {
        delegate->applicationDidFinishLaunching();
    }
    if (reopenAfterLaunch) {
        reopenAfterLaunch = false;
        reopen(lastRequest);
    }
}

void QtApplication::lastWindowClosed()
{
    if (!terminating && delegate && delegate->applicationShouldTerminateAfterLastWindowClosed()) {
        terminate();
    }
}

void QtApplication::willTerminate()
{
    if (terminating) {
        return;
    }
    terminating = true;
    if (delegate) {
        delegate->applicationWillTerminate();
    }
}

} // namespace lumeno::platform
