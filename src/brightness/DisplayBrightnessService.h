#pragma once

#include "platform/Displays.h"

#include <optional>
#include <string>
#include <vector>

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
    // What the service found wrong with the displays and still finds, one
    // line each, for a person who asks why none can be controlled. Empty
    // when it has nothing to say, or cannot say.
    virtual std::vector<std::string> faults() { return {}; }
};

} // namespace lumeno
