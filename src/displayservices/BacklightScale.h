#pragma once

#include "displayservices/BacklightDevice.h"

#include <cstdint>
#include <optional>

namespace lumeno::displayservices {

// How the shared level (0.0 to 1.0) lands on one backlight's raw values and
// back. The level's bottom is the backlight's floor, the lowest value that
// still lights the panel, so that no brightness key can black the screen out;
// the top is max_brightness. Levels in between are spread evenly over that
// range.
//
// The floor depends on who interprets the value:
// - firmware (ACPI video): the value picks an entry of the firmware's own
//   list of brightness levels, all of which it offers as usable; 0 is the
//   dimmest of them, still lit. Floor 0.
// - platform (a vendor driver, usually the embedded controller): on several
//   machines 0 turns the backlight off, while 1 is the controller's dimmest
//   lit step. Floor 1.
// - raw (the graphics driver's PWM duty cycle): 0 switches the panel dark,
//   and the first few values of a fine scale are below what many panels
//   light up at. Floor 1% of max_brightness, rounded up, at least 1.
// A backlight with max_brightness 1 only switches on and off, whatever its
// type: its floor is 1.
class BacklightScale {
public:
    // Absent for a max_brightness of 0 or one beyond what the kernel keeps
    // (an int): garbage, not a backlight.
    static std::optional<BacklightScale> of(BacklightType type, std::uint64_t maximum);

    std::uint32_t floor() const { return lowest; }
    std::uint32_t maximum() const { return highest; }

    // The raw value for a level within 0.0 to 1.0, rounded to the nearest step.
    std::uint32_t rawFor(float level) const;
    // The level a raw value stands for. Another program may have left a value
    // below the floor (read as the bottom) or above max_brightness (read as
    // the top).
    float levelOf(std::uint64_t raw) const;

private:
    BacklightScale(std::uint32_t floor, std::uint32_t maximum) : lowest(floor), highest(maximum) {}

    std::uint32_t lowest;
    std::uint32_t highest;
};

} // namespace lumeno::displayservices
