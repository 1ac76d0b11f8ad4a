/*
 * Publishes C functions in the simulated library table and routes their calls to a SimDisplays
 * object. The constructor claims a slot in a process-wide table, and the functions compiled for
 * that slot index look the displays up there on each call. The displays and the library table must
 * outlive this object, whose destructor uses the latter.
 */
#include "platform/sim/SimDisplayServicesLibrary.h"

#include <algorithm>
#include <array>
#include <string>
#include <atomic>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace lumeno::sim {

namespace {

// A C function pointer carries no context, so each installed library takes a
// slot, and the slot's own pair of functions reaches its displays.
constexpr std::size_t slotCount = 8;
// Null marks a free slot. Atomic because the brightness queue may call in while another thread
// claims or frees a slot.
std::array<std::atomic<SimDisplays*>, slotCount> slots{};

template <std::size_t Slot>
std::int32_t getBrightness(std::uint32_t display, float* value)
{
    SimDisplays* displays = slots[Slot].load();
    return displays ? displays->readBrightness(display, *value) : 1;
}

template <std::size_t Slot>
std::int32_t setBrightness(std::uint32_t display, float value)
{
    SimDisplays* displays = slots[Slot].load();
    return displays ? displays->writeBrightness(display, value) : 1;
}

template <std::size_t Slot>
std::uint32_t copyFaults(char* buffer, std::uint32_t size)
{
    SimDisplays* displays = slots[Slot].load();
    const std::string text = displays ? displays->faults() : std::string();
    // The full length is returned even when the text is cut: 10 characters into a buffer of 8 copy
    // 7 plus the terminator and return 10. A null buffer just asks for the length.
    if (buffer && size > 0) {
        const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
        text.copy(buffer, copied);
        buffer[copied] = '\0';
    }
    return static_cast<std::uint32_t>(text.size());
}

struct SlotFunctions {
    void* get;
    void* set;
    void* faults;
};

// Expands to one entry per slot index, so entry 3 holds the functions that read slots[3].
template <std::size_t... Slot>
constexpr auto functionTable(std::index_sequence<Slot...>)
{
    return std::array<SlotFunctions, sizeof...(Slot)>{
        SlotFunctions{reinterpret_cast<void*>(&getBrightness<Slot>), reinterpret_cast<void*>(&setBrightness<Slot>),
                      reinterpret_cast<void*>(&copyFaults<Slot>)}...};
}

std::size_t claimSlot(SimDisplays& displays)
{
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        SimDisplays* expected = nullptr;
        // Succeeds only on a null slot, so two libraries built at once cannot share one.
        if (slots[slot].compare_exchange_strong(expected, &displays)) {
            return slot;
        }
    }
    std::fputs("lumeno-sim: too many simulated display-services libraries at once\n", stderr);
    std::abort();
}

} // namespace

SimDisplayServicesLibrary::SimDisplayServicesLibrary(SimDynamicLibraries& libraries, SimDisplays& displays,
                                                     std::string path)
    : libraries(libraries), libraryPath(std::move(path)), slot(claimSlot(displays))
{
    setPresent(true);
}

SimDisplayServicesLibrary::~SimDisplayServicesLibrary()
{
    // The path goes first, so lookups stop finding these functions before the slot is free for
    // another library.
    libraries.removeLibrary(libraryPath);
    slots[slot].store(nullptr);
}

void SimDisplayServicesLibrary::setPresent(bool present)
{
    if (!present) {
        libraries.removeLibrary(libraryPath);
        return;
    }
    static const auto functions = functionTable(std::make_index_sequence<slotCount>{});
    SimDynamicLibraries::Symbols symbols;
    if (exports != Exports::setterOnly) {
        symbols.emplace("DisplayServicesGetBrightness", functions[slot].get);
    }
    if (exports != Exports::getterOnly) {
        symbols.emplace("DisplayServicesSetBrightness", functions[slot].set);
    }
    // Exported whichever of the two brightness functions is left out.
    symbols.emplace("DisplayServicesCopyFaults", functions[slot].faults);
    libraries.addLibrary(libraryPath, std::move(symbols));
}

void SimDisplayServicesLibrary::setExports(Exports value)
{
    exports = value;
    setPresent(true);
}

} // namespace lumeno::sim
