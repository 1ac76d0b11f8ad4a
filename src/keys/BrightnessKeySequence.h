#pragma once

#include "common/BrightnessDirection.h"

#include <functional>
#include <unordered_map>

namespace lumeno {

// Pairs each brightness key-down with its key-up, so that the application's
// answer to the first key-down governs the whole press: its repeats and its
// key-up go the same way, and the system never sees half of a press.
struct BrightnessKeySequence {
    using KeyDownHandler = std::function<bool(BrightnessDirection)>;

    // An entry per direction whose key-down was seen and whose key-up was
    // not; the value is the application's answer (true: handled, swallowed).
    std::unordered_map<BrightnessDirection, bool> consumedKeys;

    // True means swallow the event. Asks `onKeyDown` for a new press and for
    // every repeat of a handled one.
    bool handleKey(BrightnessDirection direction, bool isKeyDown, const KeyDownHandler& onKeyDown);
    void reset();
};

} // namespace lumeno
