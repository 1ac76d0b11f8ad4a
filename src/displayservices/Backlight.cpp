#include "displayservices/Backlight.h"

#include "displayservices/BacklightScale.h"

#include <cerrno>
#include <string>

namespace lumeno::displayservices {

Backlight::Backlight(const SysfsRoot& root, BacklightDevice device, LogindBrightness& logind)
    : root(root), backlight(std::move(device)), logind(logind)
{
}

std::optional<BacklightScale> Backlight::scale() const
{
    const std::optional<std::uint64_t> maximum = root.readNumber(backlight.folder, "max_brightness");
    return maximum ? BacklightScale::of(backlight.type, *maximum) : std::nullopt;
}

BrightnessStatus Backlight::brightness(float& value) const
{
    const std::optional<BacklightScale> scale = this->scale();
    const std::optional<std::uint64_t> actual = root.readNumber(backlight.folder, "actual_brightness");
    if (!scale || !actual) {
        return BrightnessStatus::unreadable;
    }
    value = scale->levelOf(*actual);
    return BrightnessStatus::success;
}

BrightnessStatus Backlight::setBrightness(float value)
{
    if (!(value >= 0.0f && value <= 1.0f)) {
        return BrightnessStatus::invalidValue;
    }
    const std::optional<BacklightScale> scale = this->scale();
    if (!scale) {
        return BrightnessStatus::unreadable;
    }
    const std::uint32_t raw = scale->rawFor(value);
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
