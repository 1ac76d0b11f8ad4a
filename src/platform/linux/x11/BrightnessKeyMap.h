#pragma once

#include "common/BrightnessDirection.h"

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace lumeno::platform {

// Where the brightness keys sit in the server's current keyboard mapping,
// and which modifier bit NumLock sets. A layout may put a keysym on several
// key codes, or on none.
struct BrightnessKeyMap {
    std::vector<std::uint8_t> upKeyCodes;
    std::vector<std::uint8_t> downKeyCodes;
    // Zero when no key carries NumLock.
    std::uint16_t numLockMask = 0;

    // Absent when the server did not answer.
    static std::optional<BrightnessKeyMap> read(xcb_connection_t* connection);

    friend bool operator==(const BrightnessKeyMap&, const BrightnessKeyMap&) = default;

    bool empty() const { return upKeyCodes.empty() && downKeyCodes.empty(); }
    std::optional<BrightnessDirection> directionOf(std::uint8_t keyCode) const;
    std::vector<std::uint8_t> allKeyCodes() const;
    // Every combination of the lock modifiers a grab has to cover, since the
    // server matches modifiers exactly: none, CapsLock, NumLock and both.
    std::vector<std::uint16_t> lockModifierCombinations() const;
};

} // namespace lumeno::platform
