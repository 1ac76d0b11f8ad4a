#pragma once

#include "brightness/DisplayBrightnessService.h"
#include "platform/Displays.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno {

// One controllable display as it was read.
struct BrightnessDisplay {
    platform::DisplayID id = 0;
    float brightness = 0.0f; // always within 0.0 to 1.0

    friend bool operator==(const BrightnessDisplay&, const BrightnessDisplay&) = default;
};

// The brightness engine's view of the displays. A copy shares the service and
// the two sources. Used only on the brightness controller's queue.
struct DisplayManager {
    std::shared_ptr<DisplayBrightnessService> service;
    std::function<std::vector<platform::DisplayID>()> activeDisplayIDs;
    std::function<platform::DisplayID()> mainDisplayID;

    // The active displays whose brightness reads within 0 to 1, in active-list order.
    std::vector<BrightnessDisplay> readableDisplays() const;
    // The main display's brightness if it is listed, else the first one's.
    std::optional<float> referenceBrightness(const std::vector<BrightnessDisplay>& displays) const;
    // Writes `value` to every listed display; returns how many took it.
    std::size_t applyBrightness(float value, const std::vector<BrightnessDisplay>& displays) const;
};

// The active displays as the platform lists them, or empty when the list
// cannot be had.
std::vector<platform::DisplayID> systemActiveDisplayIDs(platform::Displays& displays);

} // namespace lumeno
