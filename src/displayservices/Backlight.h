#pragma once

#include "displayservices/BacklightDevice.h"
#include "displayservices/BacklightScale.h"
#include "displayservices/BrightnessStatus.h"
#include "displayservices/LogindBrightness.h"
#include "displayservices/SysfsRoot.h"

#include <cstdint>
#include <optional>

namespace lumeno::displayservices {

// A built-in panel's brightness through its backlight device. Reads and
// writes are synchronous: they take microseconds.
class Backlight {
public:
    Backlight(const SysfsRoot& root, BacklightDevice device, LogindBrightness& logind);

    const BacklightDevice& device() const { return backlight; }

    // actual_brightness as a level of the backlight's scale (see
    // BacklightScale): its floor reads as 0.0.
    BrightnessStatus brightness(float& value) const;
    // Rounds to the nearest raw step of the scale, so that 0.0 keeps the
    // panel lit. Writes the sysfs file when the process may; otherwise asks
    // logind to.
    BrightnessStatus setBrightness(float value);
    // Why logind refused the last write it was asked for; absent once one
    // succeeds.
    const std::optional<LogindFailure>& logindFailure() const { return lastLogindFailure; }

private:
    // Read afresh each time: a driver may change max_brightness (e.g. when
    // the panel's mode changes).
    std::optional<BacklightScale> scale() const;

    const SysfsRoot& root;
    BacklightDevice backlight;
    LogindBrightness& logind;
    std::optional<LogindFailure> lastLogindFailure;
};

} // namespace lumeno::displayservices
