#pragma once

#include "common/Result.h"
#include "displayservices/BacklightDevice.h"
#include "displayservices/BacklightScale.h"
#include "displayservices/BrightnessStatus.h"
#include "displayservices/LogindBrightness.h"
#include "displayservices/SysfsRoot.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumeno::displayservices {

// Why a backlight could not be read or set: the status the C functions
// return, and in words what was wrong, for the log ("max_brightness is 0").
struct BacklightFailure {
    BrightnessStatus status = BrightnessStatus::unreadable;
    std::string reason;

    friend bool operator==(const BacklightFailure&, const BacklightFailure&) = default;
};

// A built-in panel's brightness through its backlight device. Reads and
// writes are synchronous: they take microseconds.
class Backlight {
public:
    Backlight(const SysfsRoot& root, BacklightDevice device, LogindBrightness& logind);

    const BacklightDevice& device() const { return backlight; }

    // actual_brightness as a level of the backlight's scale (see
    // BacklightScale): its floor reads as 0.0.
    Result<float, BacklightFailure> brightness() const;
    // Rounds to the nearest raw step of the scale, so that 0.0 keeps the
    // panel lit. Writes the sysfs file when the process may; otherwise asks
    // logind to.
    Result<void, BacklightFailure> setBrightness(float value);
    // Why logind refused the last write it was asked for; absent once one
    // succeeds.
    const std::optional<LogindFailure>& logindFailure() const { return lastLogindFailure; }

private:
    // Read afresh each time: a driver may change max_brightness (e.g. when
    // the panel's mode changes).
    Result<BacklightScale, std::string> scale() const;
    Result<std::uint64_t, std::string> readNumber(std::string_view attribute) const;

    const SysfsRoot& root;
    BacklightDevice backlight;
    LogindBrightness& logind;
    std::optional<LogindFailure> lastLogindFailure;
};

} // namespace lumeno::displayservices
