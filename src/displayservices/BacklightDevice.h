#pragma once

#include <filesystem>
#include <string>

namespace lumeno::displayservices {

// How a backlight is reached, in the order systemd-backlight prefers them:
// the firmware (ACPI) interface, a platform driver (the embedded
// controller), the graphics driver's raw register.
enum class BacklightType { firmware, platform, raw };

// One device under class/backlight.
struct BacklightDevice {
    std::string name;             // "intel_backlight", a single path component
    BacklightType type = BacklightType::raw;
    std::filesystem::path folder; // resolved, inside the sysfs root
};

} // namespace lumeno::displayservices
