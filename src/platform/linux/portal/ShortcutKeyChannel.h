#pragma once

#include "common/BrightnessDirection.h"
#include "platform/EventTaps.h"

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
    void enable(bool on) { enabled = on; }
    void invalidate() { valid = false; }
    void addSource() { ++sourcesOnLoop; }
    void removeSource() { --sourcesOnLoop; }

    void deliver(BrightnessDirection direction, bool isKeyDown);
    // The shortcuts are gone: invalid for good, and the program hears it
    // through the tap-disabled notice, so that it can ask again.
    void loseShortcuts();

private:
    bool listening() const { return isEnabled() && sourcesOnLoop > 0; }

    EventTapCallback callback;
    void* userInfo;
    EventMask mask;
    bool valid = true;
    bool enabled = true;
    int sourcesOnLoop = 0;
};

} // namespace lumeno::platform::portal
