#include "displayservices/Backlight.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

namespace lumeno::displayservices {

namespace {

// The kernel keeps max_brightness within an int; a larger value is garbage.
constexpr std::uint64_t largestMaximum = std::numeric_limits<std::int32_t>::max();

} // namespace

Backlight::Backlight(const SysfsRoot& root, BacklightDevice device, LogindBrightness& logind)
    : root(root), backlight(std::move(device)), logind(logind)
{
}

BrightnessStatus Backlight::brightness(float& value) const
{
    const std::optional<std::uint64_t> maximum = root.readNumber(backlight.folder, "max_brightness");
    const std::optional<std::uint64_t> actual = root.readNumber(backlight.folder, "actual_brightness");
    if (!maximum || !actual || *maximum == 0 || *maximum > largestMaximum || *actual > *maximum) {
        return BrightnessStatus::unreadable;
    }
    value = static_cast<float>(static_cast<double>(*actual) / static_cast<double>(*maximum));
    return BrightnessStatus::success;
}

BrightnessStatus Backlight::setBrightness(float value)
{
    if (!(value >= 0.0f && value <= 1.0f)) {
        return BrightnessStatus::invalidValue;
    }
    const std::optional<std::uint64_t> maximum = root.readNumber(backlight.folder, "max_brightness");
    if (!maximum || *maximum == 0 || *maximum > largestMaximum) {
        return BrightnessStatus::unreadable;
    }
    const auto raw = static_cast<std::uint32_t>(std::lround(static_cast<double>(value) * static_cast<double>(*maximum)));
    const int error = root.writeText(backlight.folder, "brightness", std::to_string(raw));
    if (error == 0) {
        return BrightnessStatus::success;
    }
    // Only a refusal on permission goes to logind; a driver that rejects the
    // value would reject it there too.
    if (error == EACCES || error == EPERM || error == EROFS) {
        lastLogindFailure = logind.setBrightness("backlight", backlight.name, raw);
        return lastLogindFailure ? BrightnessStatus::writeFailed : BrightnessStatus::success;
    }
    return BrightnessStatus::writeFailed;
}

} // namespace lumeno::displayservices
