#include "brightness/DisplayServices.h"

#include "platform/BuildSettings.h"

#include <cmath>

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
    return std::make_shared<DisplayServices>(Passkey{}, std::move(handle), get, set);
}

DisplayServices::DisplayServices(Passkey, platform::LibraryHandle handle, GetBrightness get, SetBrightness set)
    : handle(std::move(handle)), get(get), set(set)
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

} // namespace lumeno
