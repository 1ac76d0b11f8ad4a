// The library's whole interface: the two brightness functions that the
// program's DisplayServices resolves by name, and the description of what is
// wrong that it asks for when no display can be controlled. Everything else
// stays hidden (see exports.map).

#include "displayservices/BrightnessLibrary.h"
#include "displayservices/Permanent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// The faults that last, one line each ("intel_backlight: cannot read
// brightness (max_brightness is 0)"), separated by line breaks, as UTF-8.
// Copies at most size - 1 bytes and a terminating NUL into `buffer` (nothing
// when `size` is 0) and returns the whole text's length, so that a caller
// can ask again with room enough.
std::uint32_t DisplayServicesCopyFaults(char* buffer, std::uint32_t size) noexcept
{
    std::string text;
    for (const std::string& line : library.lastingFaults()) {
        text += text.empty() ? "" : "\n";
        text += line;
    }
    if (buffer && size > 0) {
        const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<std::uint32_t>(text.size());
}

} // extern "C"
