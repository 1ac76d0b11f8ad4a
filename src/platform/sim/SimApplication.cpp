/*
 * Forwards lifecycle events to the delegate and hands back its answers; once terminate() has set
 * its flag, the other calls no longer reach the delegate, and without a delegate the questions go
 * unanswered.
 */
#include "platform/sim/SimApplication.h"

namespace lumeno::sim {

std::optional<bool> SimApplication::reopen(bool hasVisibleWindows)
{
    if (!delegate || terminated) {
        return std::nullopt;
    }
    return delegate->applicationShouldHandleReopen(hasVisibleWindows);
}

std::optional<bool> SimApplication::lastWindowClosed()
{
    if (!delegate || terminated) {
        return std::nullopt;
    }
    return delegate->applicationShouldTerminateAfterLastWindowClosed();
}

void SimApplication::run()
{
    running = true;
    if (delegate) {
        delegate->applicationDidFinishLaunching();
    }
    // A delegate that terminates during launch keeps the loop from starting.
    if (eventLoop && !terminated) {
        eventLoop();
    }
    running = false;
}

void SimApplication::terminate()
{
    ++terminateRequests;
    onOutwardAction({SimOutwardAction::Kind::terminate});
    if (terminated) {
        return;
    }
    // Set before the delegate is told, so a nested terminate() returns above.
    terminated = true;
    if (delegate) {
        delegate->applicationWillTerminate();
    }
}

} // namespace lumeno::sim
