#pragma once

#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimDynamicLibraries.h"

#include <string>

namespace lumeno::sim {

// Installs an in-memory display-services library at `path` whose two C
// functions read and write the simulated displays.
//
// A C function pointer carries no context, so the functions reach the
// displays through a small process-wide table: up to eight such libraries may
// be installed at a time (checked).
class SimDisplayServicesLibrary {
public:
    SimDisplayServicesLibrary(SimDynamicLibraries& libraries, SimDisplays& displays, std::string path);
    ~SimDisplayServicesLibrary();

    SimDisplayServicesLibrary(const SimDisplayServicesLibrary&) = delete;
    SimDisplayServicesLibrary& operator=(const SimDisplayServicesLibrary&) = delete;

    // Makes the library appear or vanish (as if the file was missing).
    void setPresent(bool present);

    // Which of the two functions the library exports when present: an older
    // or damaged library may lack one of them.
    enum class Exports { both, getterOnly, setterOnly };
    void setExports(Exports value);
    const std::string& path() const { return libraryPath; }

private:
    SimDynamicLibraries& libraries;
    std::string libraryPath;
    std::size_t slot;
    Exports exports = Exports::both;
};

} // namespace lumeno::sim
