/*
 * Asks logind over the system bus to set a brightness and returns failures as values.
 * setBrightness connects on demand, makes one blocking call and drops the bus if the call left it
 * closed, so that the next call opens a new one.
 */
#include "displayservices/LogindBrightness.h"

#include <chrono>
#include <cerrno>
#include <cstring>
#include <string>

namespace lumeno::displayservices {

namespace {

LogindFailure failure(int code, std::string errorName = {}, std::string message = {})
{
    // Without a message of its own the failure takes the errno text. Codes are negative and
    // strerror wants them positive, so -2 is looked up as 2.
    if (message.empty()) {
        message = std::strerror(-code);
    }
    return LogindFailure{code, std::move(errorName), std::move(message)};
}

} // namespace

std::string LogindFailure::describe() const
{
    return errorName.empty() ? message : errorName + ": " + message;
}

void LogindBrightness::BusUnref::operator()(sd_bus* bus) const
{
    // The library belongs to loader, which is declared before bus and therefore destroyed after
    // it, so this pointer still holds when the bus is closed.
    library->flushCloseUnref(bus);
}

LogindBrightness::LogindBrightness(std::string libsystemdPath) : loader(std::move(libsystemdPath)) {}
LogindBrightness::~LogindBrightness() = default;

Result<void, LogindFailure> LogindBrightness::connect()
{
    if (bus) {
        return {};
    }
    const SdBusLibrary* library = loader.library();
    if (!library) {
        return Failure(failure(-ENOENT, {}, "cannot load libsystemd"));
    }
    // logind answers within milliseconds; a bus that does not must not hold
    // the caller (the brightness queue) for the library's default 25 s.
    constexpr std::chrono::microseconds callTimeout = std::chrono::milliseconds(500);
    sd_bus* opened = nullptr;
    // On failure bus stays empty, so the next write tries to connect again.
    if (int error = library->openSystem(&opened); error < 0) {
        return Failure(failure(error, {}, std::string("cannot reach the system bus: ") + std::strerror(-error)));
    }
    bus = std::unique_ptr<sd_bus, BusUnref>(opened, BusUnref{library});
    library->setMethodCallTimeout(bus.get(), static_cast<std::uint64_t>(callTimeout.count()));
    return {};
}

Result<void, LogindFailure> LogindBrightness::setBrightness(std::string_view subsystem, std::string_view device,
                                                            std::uint32_t value)
{
    if (Result<void, LogindFailure> connected = connect(); !connected) {
        return connected;
    }
    // After a successful connect the deleter holds the library that opened this bus.
    const SdBusLibrary& library = *bus.get_deleter().library;
    // A string_view need not end in a null character, which the call's "s" arguments require,
    // hence the copies.
    const std::string subsystemText(subsystem);
    const std::string deviceText(device);
    sd_bus_error error{nullptr, nullptr, 0}; // SD_BUS_ERROR_NULL, without its C-only compound literal
    const int result = library.callMethod(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                                          "org.freedesktop.login1.Session", "SetBrightness", &error, nullptr, "ssu",
                                          subsystemText.c_str(), deviceText.c_str(), value);
    Result<void, LogindFailure> outcome;
    if (result < 0) {
        // The error's strings are copied before freeError releases them. Either can be null; an
        // empty message makes failure() use the errno text.
        outcome = Failure(failure(result, error.name ? error.name : "", error.message ? error.message : ""));
    }
    library.freeError(&error);
    // An error reply, such as a denied permission, leaves the bus open, and the connection is
    // kept.
    if (result < 0 && !library.isOpen(bus.get())) {
        bus.reset(); // reconnect on the next write, e.g. after a bus restart
    }
    return outcome;
}

} // namespace lumeno::displayservices
