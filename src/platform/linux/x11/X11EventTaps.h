#pragma once

#include "platform/EventTaps.h"
#include "platform/Logging.h"
#include "platform/linux/x11/BrightnessKeyGrab.h"
#include "platform/linux/x11/HeldKeysProbe.h"

#include <optional>
#include <string>

namespace lumeno::platform {

// Event taps on X11. A tap is a passive grab of the two brightness keys on
// a connection of its own: it sees brightness presses and releases only
// (every other key never leaves the server's normal path), as key-downs and
// key-ups with the brightness key codes. A swallowed press stays with us;
// a passed one is replayed to the focused window.
//
// A tap cannot be created when no X server answers, when the keyboard has
// no brightness keys, or when another client already grabbed them, which
// is what most desktops do. Each such reason is logged once, not on every
// retry. While another client holds the keys, a retry only looks on the
// standing link whether they came free, and opens nothing until they have.
class X11EventTaps final : public EventTaps {
public:
    // An absent display name means $DISPLAY; `link` is the standing
    // connection to the same server.
    X11EventTaps(std::optional<std::string> displayName, XServerLink& link, Logger logger);

    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask, EventTapCallback callback,
                                        void* userInfo) override;

private:
    std::optional<std::string> displayName;
    Logger logger;
    HeldKeysProbe heldKeys;
    std::optional<KeyGrabFailure> lastFailure;
};

} // namespace lumeno::platform
