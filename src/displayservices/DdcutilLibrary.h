#pragma once

#include "displayservices/DdcConnection.h"
#include "displayservices/Edid.h"

#include <ddcutil_c_api.h>
#include <ddcutil_status_codes.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lumeno::displayservices {

// How libddcutil is asked to find a monitor: by the I2C bus its connector
// uses, otherwise by its EDID.
struct DdcTarget {
    std::optional<unsigned> bus;
    std::optional<Edid> edid;
};

// libddcutil, loaded at run time so that backlights work without it. Only
// the functions below are used; they exist in libddcutil 1.x and 2.x.
class DdcutilLibrary {
public:
    static std::unique_ptr<DdcutilLibrary> load(const std::string& path);
    ~DdcutilLibrary();
    DdcutilLibrary(const DdcutilLibrary&) = delete;
    DdcutilLibrary& operator=(const DdcutilLibrary&) = delete;

    // libddcutil writes its messages per thread; every thread that calls it
    // turns them off first.
    void silenceThisThread() const;

    // Detects the monitors on first use (slow) and opens one. Serialised:
    // detection must not run twice at once.
    DDCA_Status open(const DdcTarget& target, DDCA_Display_Handle& handle);
    void close(DDCA_Display_Handle handle) const;
    DDCA_Status readLuminance(DDCA_Display_Handle handle, DdcReading& reading) const;
    DDCA_Status writeLuminance(DDCA_Display_Handle handle, std::uint16_t value) const;

private:
    struct Functions {
        decltype(&ddca_set_fout) setFout;
        decltype(&ddca_set_ferr) setFerr;
        decltype(&ddca_create_busno_display_identifier) createBusIdentifier;
        decltype(&ddca_create_edid_display_identifier) createEdidIdentifier;
        decltype(&ddca_free_display_identifier) freeIdentifier;
        decltype(&ddca_get_display_ref) getDisplayRef;
        decltype(&ddca_open_display2) openDisplay;
        decltype(&ddca_close_display) closeDisplay;
        decltype(&ddca_get_non_table_vcp_value) getValue;
        decltype(&ddca_set_non_table_vcp_value) setValue;
    };
    struct HandleClose {
        void operator()(void* handle) const;
    };

    struct Passkey {};

public:
    DdcutilLibrary(Passkey, std::unique_ptr<void, HandleClose> handle, Functions functions);

private:
    std::unique_ptr<void, HandleClose> handle;
    const Functions functions;
    std::mutex openMutex;
};

// Loads libddcutil the first time a monitor needs it and keeps it for the
// rest of the run. Loading happens on the caller's thread, never on a
// monitor's worker: unloading this library stops the workers while the
// dynamic loader's lock is held, so a worker inside dlopen would never
// finish.
class DdcutilLoader {
public:
    explicit DdcutilLoader(std::string path) : path(std::move(path)) {}

    // Null when the library cannot be loaded.
    DdcutilLibrary* library();

private:
    const std::string path;
    std::once_flag loaded;
    std::unique_ptr<DdcutilLibrary> loadedLibrary;
};

} // namespace lumeno::displayservices
