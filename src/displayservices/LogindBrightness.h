#pragma once

#include "common/Result.h"
#include "displayservices/SdBusLibrary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::displayservices {

// Why logind did not set a backlight: its D-Bus error when it answered with
// one, otherwise what went wrong on the way.
struct LogindFailure {
    int code = 0;          // negative errno-style
    std::string errorName; // e.g. org.freedesktop.DBus.Error.AccessDenied; empty without an answer
    std::string message;

    // One line: the error name and its message.
    std::string describe() const;
    friend bool operator==(const LogindFailure&, const LogindFailure&) = default;
};

// Sets a backlight through logind, which lets the user of the active session
// do what the sysfs file's permissions forbid. libsystemd is loaded on the
// first call. Not thread-safe: its owner serialises the calls.
class LogindBrightness {
public:
    explicit LogindBrightness(std::string libsystemdPath = SdBusLibrary::defaultPath);
    ~LogindBrightness();
    LogindBrightness(const LogindBrightness&) = delete;
    LogindBrightness& operator=(const LogindBrightness&) = delete;

    // Session.SetBrightness(subsystem, name, value) on the caller's own
    // session.
    Result<void, LogindFailure> setBrightness(std::string_view subsystem, std::string_view device,
                                              std::uint32_t value);

private:
    struct BusUnref {
        const SdBusLibrary* library;
        void operator()(sd_bus* bus) const;
    };

    Result<void, LogindFailure> connect();

    SdBusLoader loader;
    std::unique_ptr<sd_bus, BusUnref> bus; // connected on first use, dropped after a failure
};

} // namespace lumeno::displayservices
