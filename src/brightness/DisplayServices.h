#pragma once

#include "brightness/DisplayBrightnessService.h"
#include "platform/DynamicLibraries.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumeno {

// The display-services library, loaded at run time. Exists only when the
// library and both of its brightness functions could be found; the
// description of its faults is used when the library has one.
class DisplayServices final : public DisplayBrightnessService {
public:
    using GetBrightness = std::int32_t (*)(std::uint32_t display, float* value);
    using SetBrightness = std::int32_t (*)(std::uint32_t display, float value);
    // Copies at most `size` - 1 bytes of the text and a NUL; returns the
    // whole text's length.
    using CopyFaults = std::uint32_t (*)(char* buffer, std::uint32_t size);

    // The library the platform was built to use.
    static std::shared_ptr<DisplayServices> create(platform::DynamicLibraries& libraries);
    static std::shared_ptr<DisplayServices> create(platform::DynamicLibraries& libraries, const std::string& path);

    std::optional<float> brightness(platform::DisplayID display) override;
    bool setBrightness(platform::DisplayID display, float value) override;
    std::vector<std::string> faults() override;

private:
    struct Passkey {};

public:
    DisplayServices(Passkey, platform::LibraryHandle handle, GetBrightness get, SetBrightness set,
                    CopyFaults copyFaults);

private:
    const platform::LibraryHandle handle; // closed when the last holder lets go
    const GetBrightness get;
    const SetBrightness set;
    const CopyFaults copyFaults; // null: a library that does not describe its faults
};

} // namespace lumeno
