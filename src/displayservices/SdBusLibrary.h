#pragma once

#include <systemd/sd-bus.h>

#include <memory>
#include <mutex>
#include <string>

namespace lumeno::displayservices {

// The few sd-bus functions the logind client uses, from libsystemd loaded at
// run time: most writes never need logind, and loading libsystemd (with its
// compression and crypto libraries) would otherwise be the largest part of
// starting lumeno-displays.
class SdBusLibrary {
public:
    // The soname of the libsystemd whose header the build used.
    static constexpr const char* defaultPath = "libsystemd.so.0";

    static std::unique_ptr<SdBusLibrary> load(const std::string& path);

    decltype(&sd_bus_open_system) openSystem = nullptr;
    decltype(&sd_bus_set_method_call_timeout) setMethodCallTimeout = nullptr;
    decltype(&sd_bus_call_method) callMethod = nullptr;
    decltype(&sd_bus_error_free) freeError = nullptr;
    decltype(&sd_bus_is_open) isOpen = nullptr;
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;

private:
    struct HandleClose {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, HandleClose> handle;
};

// Loads libsystemd the first time it is needed and keeps it for the rest of
// the run.
class SdBusLoader {
public:
    explicit SdBusLoader(std::string path = SdBusLibrary::defaultPath) : path(std::move(path)) {}

    // Null when the library cannot be loaded.
    const SdBusLibrary* library();

private:
    const std::string path;
    std::once_flag loaded;
    std::unique_ptr<SdBusLibrary> loadedLibrary;
};

} // namespace lumeno::displayservices
