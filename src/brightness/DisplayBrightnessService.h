#pragma once

#include "platform/Displays.h"

#include <optional>

namespace lumeno {

// Reads and writes one display's brightness (0.0 darkest to 1.0 brightest).
// Called only from the brightness controller's queue.
class DisplayBrightnessService {
public:
    virtual ~DisplayBrightnessService() = default;

    // Absent when the display could not be read; a value that was read comes
    // back unfiltered, even outside 0 to 1.
    virtual std::optional<float> brightness(platform::DisplayID display) = 0;
    // True when the display took the value.
    virtual bool setBrightness(platform::DisplayID display, float value) = 0;
};

} // namespace lumeno
