#include "displayservices/LogindBrightness.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <string>

namespace lumeno::displayservices {

void LogindBrightness::BusUnref::operator()(sd_bus* bus) const
{
    sd_bus_flush_close_unref(bus);
}

LogindBrightness::LogindBrightness() = default;
LogindBrightness::~LogindBrightness() = default;

int LogindBrightness::connect()
{
    if (bus) {
        return 0;
    }
    // logind answers within milliseconds; a bus that does not must not hold
    // the caller (the brightness queue) for the library's default 25 s.
    constexpr std::chrono::microseconds callTimeout = std::chrono::milliseconds(500);
    sd_bus* opened = nullptr;
    if (int error = sd_bus_open_system(&opened); error < 0) {
        return error;
    }
    bus.reset(opened);
    sd_bus_set_method_call_timeout(bus.get(), static_cast<std::uint64_t>(callTimeout.count()));
    return 0;
}

int LogindBrightness::setBrightness(std::string_view subsystem, std::string_view device, std::uint32_t value)
{
    if (int error = connect(); error < 0) {
        return error;
    }
    const std::string subsystemText(subsystem);
    const std::string deviceText(device);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int result = sd_bus_call_method(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                                          "org.freedesktop.login1.Session", "SetBrightness", &error, nullptr, "ssu",
                                          subsystemText.c_str(), deviceText.c_str(), value);
    sd_bus_error_free(&error);
    if (result < 0 && !sd_bus_is_open(bus.get())) {
        bus.reset(); // reconnect on the next write, e.g. after a bus restart
    }
    return result < 0 ? result : 0;
}

} // namespace lumeno::displayservices
