#pragma once

#include "platform/EventTaps.h"
#include "platform/Logging.h"
#include "platform/Timers.h"
#include "platform/linux/portal/GlobalShortcutsClient.h"
#include "platform/linux/portal/HeldKeyRepeat.h"

#include <memory>
#include <optional>

namespace lumeno::platform::portal {

class ShortcutKeyChannel;

// Event taps on a Wayland session: the brightness shortcuts the person bound
// through the desktop portal, as key-downs and key-ups with the brightness
// key codes, repeated at the keyboard's rate while held. A tap can be had
// only while both shortcuts are bound; when the binding goes (the person
// removed it, the portal closed the session or went away) the tap becomes
// invalid and is told so, and the program's own paths take over.
//
// The desktop has already taken the key when the shortcut fires, so a tap's
// answer cannot pass it on: there is nobody left to pass it to.
class PortalEventTaps final : public EventTaps {
public:
    PortalEventTaps(GlobalShortcutsClient& client, Timers& timers, KeyRepeatRate rate, Logger logger);
    ~PortalEventTaps() override;
    PortalEventTaps(const PortalEventTaps&) = delete;
    PortalEventTaps& operator=(const PortalEventTaps&) = delete;

    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask, EventTapCallback callback,
                                        void* userInfo) override;

    // The client's news, handed on by whoever wires it.
    void press(BrightnessDirection direction) { repeat.press(direction); }
    void release(BrightnessDirection direction) { repeat.release(direction); }
    void shortcutsStateChanged(ShortcutsState state);
    void setRepeatRate(KeyRepeatRate rate) { repeat.setRate(rate); }

private:
    GlobalShortcutsClient& client;
    Logger logger;
    HeldKeyRepeat repeat;
    std::weak_ptr<ShortcutKeyChannel> channel;
    std::optional<ShortcutsState> lastRefusal;
};

} // namespace lumeno::platform::portal
