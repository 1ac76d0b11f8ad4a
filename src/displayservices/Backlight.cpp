/*
 * Reads and sets the level of one backlight through its sysfs attributes, converting between the
 * device's raw numbers and levels from 0 to 1. Both directions read max_brightness afresh to build
 * the scale, so no maximum is carried over between calls. A write tries the attribute file first
 * and turns to logind only when permission is refused. Reasons start as plain text in readNumber
 * and scale, and gain a status in brightness or setBrightness.
 */
#include "displayservices/Backlight.h"

#include "displayservices/BacklightScale.h"

#include <string>
#include <system_error>

namespace lumeno::displayservices {

namespace {

// Enough of a bad value to recognise it, safe to put into a log line: the
// file's content is the kernel's, a driver's or anyone's with write access.
std::string quoted(std::string_view text)
{
    constexpr std::size_t shown = 16;
    std::string result = "\"";
    // Works byte by byte, so a line break or each byte of a non-ASCII character becomes one '?'.
    // Twenty letters show as the first sixteen and an ellipsis.
    for (const char c : text.substr(0, shown)) {
        result += (c >= ' ' && c <= '~') ? c : '?';
    }
    result += text.size() > shown ? "\u2026\"" : "\"";
    return result;
}

} // namespace

Backlight::Backlight(const SysfsRoot& root, BacklightDevice device, LogindBrightness& logind)
    : root(root), backlight(std::move(device)), logind(logind)
{
}

Result<std::uint64_t, std::string> Backlight::readNumber(std::string_view attribute) const
{
    const std::optional<std::string> text = root.readText(backlight.folder, attribute);
    const std::string name(attribute);
    if (!text) {
        return Failure("no readable " + name);
    }
    // This view points into `text`, which therefore has to stay alive until the last use below.
    const std::string_view trimmed = SysfsRoot::trimmedAttribute(*text);
    if (trimmed.empty()) {
        return Failure(name + " is empty");
    }
    if (const std::optional<std::uint64_t> number = SysfsRoot::parseNumber(trimmed)) {
        return *number;
    }
    return Failure(name + " is not a number: " + quoted(trimmed));
}

Result<BacklightScale, std::string> Backlight::scale() const
{
    Result<std::uint64_t, std::string> maximum = readNumber("max_brightness");
    if (!maximum) {
        return Failure(maximum.error());
    }
    if (std::optional<BacklightScale> scale = BacklightScale::of(backlight.type, maximum.value())) {
        return *scale;
    }
    // The number was readable but gives no scale for this type of device, so the message carries
    // the number itself.
    return Failure("max_brightness is " + std::to_string(maximum.value()));
}

Result<float, BacklightFailure> Backlight::brightness() const
{
    const Result<BacklightScale, std::string> scale = this->scale();
    if (!scale) {
        return Failure(BacklightFailure{BrightnessStatus::unreadable, scale.error()});
    }
    // The kernel reports the level in effect here, while "brightness", written below, holds the
    // requested one.
    const Result<std::uint64_t, std::string> actual = readNumber("actual_brightness");
    if (!actual) {
        return Failure(BacklightFailure{BrightnessStatus::unreadable, actual.error()});
    }
    return scale->levelOf(actual.value());
}

Result<void, BacklightFailure> Backlight::setBrightness(float value)
{
    // Negated so that NaN is refused too. A level such as 1.5 is turned down rather than clamped,
    // before any file is touched.
    if (!(value >= 0.0f && value <= 1.0f)) {
        return Failure(BacklightFailure{BrightnessStatus::invalidValue, "not a level from 0 to 1"});
    }
    const Result<BacklightScale, std::string> scale = this->scale();
    if (!scale) {
        return Failure(BacklightFailure{BrightnessStatus::unreadable, scale.error()});
    }
    const std::uint32_t raw = scale->rawFor(value);
    const Result<void, std::error_code> written = root.writeText(backlight.folder, "brightness", std::to_string(raw));
    if (written) {
        return {};
    }
    // Only a refusal on permission goes to logind; a driver that rejects the
    // value would reject it there too.
    const std::error_code error = written.error();
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system) {
        // logind gets the same raw number as the file, not the 0 to 1 level.
        const Result<void, LogindFailure> set = logind.setBrightness("backlight", backlight.name, raw);
        if (!set) {
            lastLogindFailure = set.error();
            return Failure(BacklightFailure{BrightnessStatus::writeFailed, "logind: " + set.error().describe()});
        }
        // Only a success through logind clears the remembered failure; a direct write returns
        // earlier and leaves it.
        lastLogindFailure.reset();
        return {};
    }
    return Failure(BacklightFailure{BrightnessStatus::writeFailed, "brightness: " + error.message()});
}

} // namespace lumeno::displayservices
