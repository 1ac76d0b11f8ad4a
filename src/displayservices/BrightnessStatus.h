#pragma once

#include <cstdint>

namespace lumeno::displayservices {

// What the library's two C functions return. 0 is success; the program gives
// the other values no meaning, lumeno-displays explains them.
enum class BrightnessStatus : std::int32_t {
    success = 0,
    unknownDisplay = 1,  // no active display has this id (any more)
    noControl = 2,       // a panel without a backlight, a monitor without a DDC/CI bus
    unreadable = 3,      // the device gave no usable value
    invalidValue = 4,    // not a number, or outside 0 to 1
    writeFailed = 5,
    notReady = 6,        // a monitor is still being detected or probed
    noAnswer = 7,        // a monitor's last DDC/CI exchange failed
    libraryMissing = 8,  // libddcutil could not be loaded
};

} // namespace lumeno::displayservices
