/*
 * Binds the libddcutil functions at run time and wraps them in calls that take a target, a handle
 * or a reading. load either resolves the full set of functions or returns null, so the other
 * methods call the pointers without checking them. DdcutilLoader runs load once and owns the
 * result. A display handle comes from open, is passed to the luminance calls and ends with close.
 */
#include "displayservices/DdcutilLibrary.h"

#include <dlfcn.h>

namespace lumeno::displayservices {

namespace {

constexpr DDCA_Vcp_Feature_Code luminance = 0x10;

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

} // namespace

// unique_ptr skips this for a null handle. After RTLD_NODELETE, dlclose gives up the reference but
// leaves the code mapped.
void DdcutilLibrary::HandleClose::operator()(void* handle) const
{
    ::dlclose(handle);
}

std::unique_ptr<DdcutilLibrary> DdcutilLibrary::load(const std::string& path)
{
    // NODELETE: libddcutil keeps process-wide state (the detected monitors,
    // its own threads in 2.x) that must not be unmapped under them.
    std::unique_ptr<void, HandleClose> handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle) {
        return nullptr;
    }
    Functions functions{};
    void* h = handle.get();
    // The chain stops at the first missing symbol. The partly filled table is then dropped, and
    // the local handle closes the library on return.
    const bool complete = resolve(h, "ddca_set_fout", functions.setFout) &&
                          resolve(h, "ddca_set_ferr", functions.setFerr) &&
                          resolve(h, "ddca_create_busno_display_identifier", functions.createBusIdentifier) &&
                          resolve(h, "ddca_create_edid_display_identifier", functions.createEdidIdentifier) &&
                          resolve(h, "ddca_free_display_identifier", functions.freeIdentifier) &&
                          resolve(h, "ddca_get_display_ref", functions.getDisplayRef) &&
                          resolve(h, "ddca_open_display2", functions.openDisplay) &&
                          resolve(h, "ddca_close_display", functions.closeDisplay) &&
                          resolve(h, "ddca_get_non_table_vcp_value", functions.getValue) &&
                          resolve(h, "ddca_set_non_table_vcp_value", functions.setValue);
    if (!complete) {
        return nullptr;
    }
    // make_unique needs a public constructor; the Passkey argument is a private type, which
    // outside code cannot name.
    return std::make_unique<DdcutilLibrary>(Passkey{}, std::move(handle), functions);
}

DdcutilLibrary::DdcutilLibrary(Passkey, std::unique_ptr<void, HandleClose> handle, Functions functions)
    : handle(std::move(handle)), functions(functions)
{
}

DdcutilLibrary::~DdcutilLibrary() = default;

void DdcutilLibrary::silenceThisThread() const
{
    functions.setFout(nullptr);
    functions.setFerr(nullptr);
}

DDCA_Status DdcutilLibrary::open(const DdcTarget& target, DDCA_Display_Handle& display)
{
    // Held until return, so the lookup and the opening of one monitor finish before another
    // thread's open begins.
    std::lock_guard lock(openMutex);
    DDCA_Display_Identifier identifier = nullptr;
    // A target with neither bus nor EDID keeps this status and returns before any lookup. When
    // both are present, the bus wins.
    DDCA_Status status = DDCRC_ARG;
    if (target.bus) {
        status = functions.createBusIdentifier(static_cast<int>(*target.bus), &identifier);
    } else if (target.edid) {
        status = functions.createEdidIdentifier(target.edid->baseBlock().data(), &identifier);
    }
    if (status != DDCRC_OK) {
        return status;
    }
    DDCA_Display_Ref reference = nullptr;
    status = functions.getDisplayRef(identifier, &reference);
    // Freed before the status is checked, so the identifier is released whether or not the lookup
    // succeeded.
    functions.freeIdentifier(identifier);
    if (status != DDCRC_OK) {
        return status;
    }
    // The false argument tells libddcutil not to wait if the display is already in use.
    return functions.openDisplay(reference, false, &display);
}

void DdcutilLibrary::close(DDCA_Display_Handle display) const
{
    functions.closeDisplay(display);
}

DDCA_Status DdcutilLibrary::readLuminance(DDCA_Display_Handle display, DdcReading& reading) const
{
    DDCA_Non_Table_Vcp_Value value{};
    const DDCA_Status status = functions.getValue(display, luminance, &value);
    if (status == DDCRC_OK) {
        // Each value arrives as a high and a low byte: mh 0x01 and ml 0x2C make a maximum of 300.
        // On failure the caller's reading is left unchanged.
        reading.current = static_cast<std::uint16_t>((value.sh << 8) | value.sl);
        reading.maximum = static_cast<std::uint16_t>((value.mh << 8) | value.ml);
    }
    return status;
}

DDCA_Status DdcutilLibrary::writeLuminance(DDCA_Display_Handle display, std::uint16_t value) const
{
    // The reverse split of readLuminance: 300 is sent as 0x01 and 0x2C. The value is not compared
    // with the monitor's maximum here; DdcMonitor scales it beforehand.
    return functions.setValue(display, luminance, static_cast<std::uint8_t>(value >> 8),
                              static_cast<std::uint8_t>(value & 0xFF));
}

DdcutilLibrary* DdcutilLoader::library()
{
    // A load that returns null also completes the flag, so later calls return null without trying
    // again. The returned pointer stays owned by this loader.
    std::call_once(loaded, [this] { loadedLibrary = DdcutilLibrary::load(path); });
    return loadedLibrary.get();
}

} // namespace lumeno::displayservices
