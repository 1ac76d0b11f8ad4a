#pragma once

#include "platform/linux/x11/BrightnessKeyMap.h"

#include <cstdint>
#include <variant>

struct xcb_connection_t;

namespace lumeno::platform {

// Why the brightness keys could not be grabbed.
enum class KeyGrabFailure {
    noServer,    // no X server answered at the display
    taken,       // another client holds one of the key combinations
    noKeys,      // the keyboard mapping has neither brightness keysym
    serverError, // the server broke the connection or refused otherwise
};

// Why the keys could not be had, for one line of the log.
const char* describe(KeyGrabFailure failure);

// A passive grab of the brightness keys on the root window, in synchronous
// keyboard mode: a press freezes the keyboard until the grabbing client says
// whether the press is swallowed or replayed to the focused window. Ungrabs
// when destroyed, unless the connection is gone anyway.
class BrightnessKeyGrab {
public:
    using Result = std::variant<BrightnessKeyGrab, KeyGrabFailure>;

    // Every request is checked, so that a grab held by someone else is an
    // answer (taken) and the grabs made so far are let go again.
    static Result acquire(xcb_connection_t* connection, std::uint32_t rootWindow, BrightnessKeyMap keys);

    ~BrightnessKeyGrab();
    BrightnessKeyGrab(BrightnessKeyGrab&& other) noexcept;
    BrightnessKeyGrab& operator=(BrightnessKeyGrab&& other) noexcept;
    BrightnessKeyGrab(const BrightnessKeyGrab&) = delete;
    BrightnessKeyGrab& operator=(const BrightnessKeyGrab&) = delete;

    const BrightnessKeyMap& keys() const { return keyMap; }

private:
    BrightnessKeyGrab(xcb_connection_t* connection, std::uint32_t rootWindow, BrightnessKeyMap keys)
        : connection(connection), rootWindow(rootWindow), keyMap(std::move(keys))
    {
    }

    static void ungrab(xcb_connection_t* connection, std::uint32_t rootWindow, const BrightnessKeyMap& keys);

    xcb_connection_t* connection = nullptr; // null once moved from
    std::uint32_t rootWindow = 0;
    BrightnessKeyMap keyMap;
};

} // namespace lumeno::platform
