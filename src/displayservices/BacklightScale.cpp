/*
 * Maps brightness levels to a backlight's raw values and back. The maximum is checked and the
 * floor fixed once, at creation; both conversions then work over the range from that floor to that
 * maximum.
 */
#include "displayservices/BacklightScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeno::displayservices {

namespace {

// The kernel keeps max_brightness within an int; a larger value is garbage.
constexpr std::uint64_t largestMaximum = std::numeric_limits<std::int32_t>::max();

std::uint32_t floorFor(BacklightType type, std::uint32_t maximum)
{
    if (maximum == 1) {
        return 1;
    }
    switch (type) {
    case BacklightType::firmware:
        return 0;
    case BacklightType::platform:
        return 1;
    case BacklightType::raw:
        break;
    }
    constexpr std::uint32_t percent = 100;
    // Rounds up: a raw device's maximum of 255 gives 354 / 100 = 3, and 15 gives 1.
    return std::max<std::uint32_t>(1, (maximum + percent - 1) / percent);
}

} // namespace

std::optional<BacklightScale> BacklightScale::of(BacklightType type, std::uint64_t maximum)
{
    if (maximum == 0 || maximum > largestMaximum) {
        return std::nullopt;
    }
    const auto highest = static_cast<std::uint32_t>(maximum);
    return BacklightScale(floorFor(type, highest), highest);
}

std::uint32_t BacklightScale::rawFor(float level) const
{
    const double span = static_cast<double>(highest - lowest);
    const double clamped = std::clamp(static_cast<double>(level), 0.0, 1.0);
    // With floor 3 and maximum 255, level 0.5 gives 3 + 126 = 129.
    return lowest + static_cast<std::uint32_t>(std::lround(clamped * span));
}

float BacklightScale::levelOf(std::uint64_t raw) const
{
    // Handled apart because the division below would be by zero.
    if (highest == lowest) {
        // On or off: anything lit is the whole range.
        return raw >= lowest ? 1.0f : 0.0f;
    }
    // Clamping first keeps the unsigned subtraction from wrapping for a value below the floor.
    const std::uint64_t within = std::clamp<std::uint64_t>(raw, lowest, highest);
    return static_cast<float>(static_cast<double>(within - lowest) / static_cast<double>(highest - lowest));
}

} // namespace lumeno::displayservices
