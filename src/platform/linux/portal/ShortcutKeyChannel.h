#pragma once

#include "common/BrightnessDirection.h"
#include "platform/EventTaps.h"

#include <functional>
#include <memory>

namespace lumeno::platform::portal {

// The live half of a portal event tap, shared by the tap and its run-loop
// sources: a source left on the loop keeps the tap fed, as the event-tap
// contract has it. Keys reach the program only while the tap is valid,
// enabled and on the loop.
class ShortcutKeyChannel final {
public:
    ShortcutKeyChannel(EventTapCallback callback, void* userInfo, EventMask mask)
        : callback(callback), userInfo(userInfo), mask(mask)
    {
    }

    bool isValid() const { return valid; }
    bool isEnabled() const { return valid && enabled; }
    void enable(bool on);
    void invalidate();
    void addSource() { ++sourcesOnLoop; }
    void removeSource();

    void deliver(BrightnessDirection direction, bool isKeyDown);
    // The shortcuts are gone: invalid for good, and the program hears it
    // through the tap-disabled notice, so that it can ask again.
    void loseShortcuts();

    // Called when keys stop reaching the program (the tap was disabled,
    // invalidated or taken off the loop), so that a key held through it
    // ends there and never runs on into a later tap.
    std::function<void()> onStopped = [] {};

private:
    void stopIfSilent(bool wasListening);

    bool listening() const { return isEnabled() && sourcesOnLoop > 0; }

    EventTapCallback callback;
    void* userInfo;
    EventMask mask;
    bool valid = true;
    bool enabled = true;
    int sourcesOnLoop = 0;
};

} // namespace lumeno::platform::portal
