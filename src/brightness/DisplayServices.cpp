#include "brightness/DisplayServices.h"

#include "platform/BuildSettings.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lumeno {

std::shared_ptr<DisplayServices> DisplayServices::create(platform::DynamicLibraries& libraries)
{
    return create(libraries, platform::build::displayServicesPath);
}

std::shared_ptr<DisplayServices> DisplayServices::create(platform::DynamicLibraries& libraries,
                                                         const std::string& path)
{
    // Owning the handle from the start closes it again on every way out.
    platform::LibraryHandle handle(libraries, libraries.open(path));
    if (!handle) {
        return nullptr;
    }
    auto* get = reinterpret_cast<GetBrightness>(handle.symbol("DisplayServicesGetBrightness"));
    if (!get) {
        return nullptr;
    }
    auto* set = reinterpret_cast<SetBrightness>(handle.symbol("DisplayServicesSetBrightness"));
    if (!set) {
        return nullptr;
    }
    auto* copyFaults = reinterpret_cast<CopyFaults>(handle.symbol("DisplayServicesCopyFaults"));
    return std::make_shared<DisplayServices>(Passkey{}, std::move(handle), get, set, copyFaults);
}

DisplayServices::DisplayServices(Passkey, platform::LibraryHandle handle, GetBrightness get, SetBrightness set,
                                 CopyFaults copyFaults)
    : handle(std::move(handle)), get(get), set(set), copyFaults(copyFaults)
{
}

std::optional<float> DisplayServices::brightness(platform::DisplayID display)
{
    // A library that reports success without storing a value reads as 0.0.
    float value = 0.0f;
    if (get(display, &value) != platform::statusSuccess) {
        return std::nullopt;
    }
    return value;
}

bool DisplayServices::setBrightness(platform::DisplayID display, float value)
{
    if (!std::isfinite(value)) {
        return false;
    }
    return set(display, value) == platform::statusSuccess;
}

std::vector<std::string> DisplayServices::faults()
{
    if (!copyFaults) {
        return {};
    }
    // A fault may start between asking for the length and copying: the copy
    // is cut short then, and says the rest next time.
    constexpr std::uint32_t largest = 16 * 1024; // far more than a person reads
    std::string text(std::min(copyFaults(nullptr, 0), largest), '\0');
    if (text.empty()) {
        return {};
    }
    const std::uint32_t length = copyFaults(text.data(), static_cast<std::uint32_t>(text.size() + 1));
    text.resize(std::min<std::size_t>(length, text.size()));
    std::vector<std::string> lines;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        if (end > 0) {
            lines.emplace_back(rest.substr(0, end));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

} // namespace lumeno
