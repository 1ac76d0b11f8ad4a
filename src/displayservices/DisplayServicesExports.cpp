// The library's whole interface: the two C functions that the program's
// DisplayServices resolves by name. Everything else stays hidden (see
// exports.map).

#include "displayservices/BrightnessLibrary.h"

#include <cstdint>

namespace {

using lumeno::displayservices::BrightnessLibrary;
using lumeno::displayservices::BrightnessStatus;
using lumeno::displayservices::DisplaySettings;

// The one instance of the library, made when it is loaded; its settings are
// read then and never again. Destroyed on unload, which stops the monitors'
// workers before the code they run goes away.
BrightnessLibrary library(DisplaySettings::fromEnvironment());

} // namespace

extern "C" {

std::int32_t DisplayServicesGetBrightness(std::uint32_t display, float* value) noexcept
{
    if (!value) {
        return static_cast<std::int32_t>(BrightnessStatus::invalidValue);
    }
    float read = 0.0f;
    const BrightnessStatus status = library.brightness(display, read);
    if (status == BrightnessStatus::success) {
        *value = read;
    }
    return static_cast<std::int32_t>(status);
}

std::int32_t DisplayServicesSetBrightness(std::uint32_t display, float value) noexcept
{
    return static_cast<std::int32_t>(library.setBrightness(display, value));
}

} // extern "C"
