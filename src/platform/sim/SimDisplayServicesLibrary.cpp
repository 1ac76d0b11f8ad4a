#include "platform/sim/SimDisplayServicesLibrary.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace lumeno::sim {

namespace {

std::atomic<SimDisplays*> boundDisplays{nullptr};

extern "C" std::int32_t simGetBrightness(std::uint32_t display, float* value)
{
    SimDisplays* displays = boundDisplays.load();
    return displays ? displays->readBrightness(display, *value) : 1;
}

extern "C" std::int32_t simSetBrightness(std::uint32_t display, float value)
{
    SimDisplays* displays = boundDisplays.load();
    return displays ? displays->writeBrightness(display, value) : 1;
}

} // namespace

SimDisplayServicesLibrary::SimDisplayServicesLibrary(SimDynamicLibraries& libraries, SimDisplays& displays,
                                                     std::string path)
    : libraries(libraries), libraryPath(std::move(path))
{
    SimDisplays* expected = nullptr;
    if (!boundDisplays.compare_exchange_strong(expected, &displays)) {
        std::fputs("lumeno-sim: only one simulated display-services library may exist\n", stderr);
        std::abort();
    }
    setPresent(true);
}

SimDisplayServicesLibrary::~SimDisplayServicesLibrary()
{
    libraries.removeLibrary(libraryPath);
    boundDisplays.store(nullptr);
}

void SimDisplayServicesLibrary::setPresent(bool present)
{
    if (!present) {
        libraries.removeLibrary(libraryPath);
        return;
    }
    libraries.addLibrary(libraryPath, {
                                          {"DisplayServicesGetBrightness", reinterpret_cast<void*>(&simGetBrightness)},
                                          {"DisplayServicesSetBrightness", reinterpret_cast<void*>(&simSetBrightness)},
                                      });
}

} // namespace lumeno::sim
