/*
 * Hands shortcut presses to the tap's callback as key events while the tap is valid, enabled and
 * on a loop, and drops them otherwise. The calls that can silence it note first whether it was
 * listening, so that onStopped runs only on the change from listening to silent.
 */
#include "platform/linux/portal/ShortcutKeyChannel.h"

#include "platform/linux/TapNoticeEvent.h"
#include "platform/linux/x11/X11KeyEvent.h"

namespace lumeno::platform::portal {

void ShortcutKeyChannel::deliver(BrightnessDirection direction, bool isKeyDown)
{
    const EventType type = isKeyDown ? EventType::keyDown : EventType::keyUp;
    if (!listening() || (mask & eventMaskBit(type)) == 0) {
        return;
    }
    // The same shape as a grabbed X key: a brightness key code, no repeat flag.
    X11KeyEvent event(direction, isKeyDown);
    callback(nullptr, type, &event, userInfo);
}

void ShortcutKeyChannel::enable(bool on)
{
    const bool wasListening = listening();
    enabled = on;
    stopIfSilent(wasListening);
}

void ShortcutKeyChannel::invalidate()
{
    const bool wasListening = listening();
    valid = false;
    stopIfSilent(wasListening);
}

void ShortcutKeyChannel::removeSource()
{
    const bool wasListening = listening();
    --sourcesOnLoop;
    stopIfSilent(wasListening);
}

void ShortcutKeyChannel::stopIfSilent(bool wasListening)
{
    // With two sources on the loop, removing the first leaves one and calls nothing; removing the
    // second calls the handler once.
    if (wasListening && !listening()) {
        // A copy: the handler may be replaced while it runs.
        const std::function<void()> stopped = onStopped;
        stopped();
    }
}

void ShortcutKeyChannel::loseShortcuts()
{
    const bool wasListening = listening();
    // Cleared before the callback runs, so a call to enable() or invalidate() from there finds the
    // channel already silent and does not run onStopped.
    valid = false;
    if (wasListening) {
        TapNoticeEvent notice(EventType::tapDisabledByUserInput);
        callback(nullptr, notice.type(), &notice, userInfo);
    }
}

} // namespace lumeno::platform::portal
