// The library's whole interface: the two C functions that the program's
// DisplayServices resolves by name. Everything else stays hidden (see
// exports.map).

#include "displayservices/BrightnessLibrary.h"
#include "displayservices/Permanent.h"

#include <cstdint>
#include <cstdio>

namespace {

using lumeno::displayservices::BrightnessLibrary;
using lumeno::displayservices::BrightnessStatus;
using lumeno::displayservices::DisplaySettings;
using lumeno::displayservices::Permanent;

void logToStandardError(const std::string& line)
{
    std::fprintf(stderr, "lumeno-displayservices: %s\n", line.c_str());
}

// The one instance of the library, made when it is loaded; its settings are
// read then and never again. It is never destroyed and the library is never
// unmapped (linked with -z nodelete): at exit a caller's thread may still be
// inside it, and its monitors' workers may be in the middle of a DDC/CI
// exchange that a destructor would have to wait out, at an unload even under
// the dynamic loader's lock. The kernel closes what they hold.
Permanent<BrightnessLibrary> instance(DisplaySettings::fromEnvironment(), logToStandardError);
BrightnessLibrary& library = instance.get();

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
