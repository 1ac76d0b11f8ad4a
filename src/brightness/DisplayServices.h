#pragma once

#include "brightness/DisplayBrightnessService.h"
#include "platform/DynamicLibraries.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumeno {

// The display-services library, loaded at run time. Exists only when the
// library and both of its brightness functions could be found.
class DisplayServices final : public DisplayBrightnessService {
public:
    using GetBrightness = std::int32_t (*)(std::uint32_t display, float* value);
    using SetBrightness = std::int32_t (*)(std::uint32_t display, float value);

    // The library the platform was built to use.
    static std::shared_ptr<DisplayServices> create(platform::DynamicLibraries& libraries);
    static std::shared_ptr<DisplayServices> create(platform::DynamicLibraries& libraries, const std::string& path);

    std::optional<float> brightness(platform::DisplayID display) override;
    bool setBrightness(platform::DisplayID display, float value) override;

private:
    struct Passkey {};

public:
    DisplayServices(Passkey, platform::LibraryHandle handle, GetBrightness get, SetBrightness set);

private:
    const platform::LibraryHandle handle; // closed when the last holder lets go
    const GetBrightness get;
    const SetBrightness set;
};

} // namespace lumeno
