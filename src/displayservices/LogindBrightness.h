#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct sd_bus;

namespace lumeno::displayservices {

// Sets a backlight through logind, which lets the user of the active session
// do what the sysfs file's permissions forbid. Not thread-safe: its owner
// serialises the calls.
class LogindBrightness {
public:
    LogindBrightness();
    ~LogindBrightness();
    LogindBrightness(const LogindBrightness&) = delete;
    LogindBrightness& operator=(const LogindBrightness&) = delete;

    // Session.SetBrightness(subsystem, name, value) on the caller's own
    // session. Returns 0, or a negative errno-style code.
    int setBrightness(std::string_view subsystem, std::string_view device, std::uint32_t value);

private:
    struct BusUnref {
        void operator()(sd_bus* bus) const;
    };

    int connect();

    std::unique_ptr<sd_bus, BusUnref> bus; // connected on first use, dropped after a failure
};

} // namespace lumeno::displayservices
