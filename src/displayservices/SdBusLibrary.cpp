/*
 * Opens libsystemd at run time and fills a table of function pointers, all or nothing: a library
 * that lacks one symbol yields null. SdBusLoader keeps the outcome, so that later callers share
 * one table.
 */
#include "displayservices/SdBusLibrary.h"

#include <dlfcn.h>

namespace lumeno::displayservices {

namespace {

// Deduces the pointer type from the member being filled, so the signatures come from the sd-bus
// header.
template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

} // namespace

void SdBusLibrary::HandleClose::operator()(void* handle) const
{
    ::dlclose(handle);
}

std::unique_ptr<SdBusLibrary> SdBusLibrary::load(const std::string& path)
{
    // NODELETE: a connection may still be open when this object goes at
    // exit, and libsystemd's own clean-up must find its code in place.
    std::unique_ptr<void, HandleClose> handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle) {
        return nullptr;
    }
    auto library = std::make_unique<SdBusLibrary>();
    void* h = handle.get();
    // && stops at the first missing symbol; the half-filled table is then discarded and reaches no
    // caller.
    const bool complete = resolve(h, "sd_bus_open_system", library->openSystem) &&
                          resolve(h, "sd_bus_set_method_call_timeout", library->setMethodCallTimeout) &&
                          resolve(h, "sd_bus_call_method", library->callMethod) &&
                          resolve(h, "sd_bus_error_free", library->freeError) &&
                          resolve(h, "sd_bus_is_open", library->isOpen) &&
                          resolve(h, "sd_bus_flush_close_unref", library->flushCloseUnref);
    if (!complete) {
        return nullptr;
    }
    // Until here the local handle owns the library and closes it on an early return.
    library->handle = std::move(handle);
    return library;
}

const SdBusLibrary* SdBusLoader::library()
{
    // Concurrent first callers wait for the same load. A null result is kept too, so a missing
    // library is not looked for again.
    std::call_once(loaded, [this] { loadedLibrary = SdBusLibrary::load(path); });
    return loadedLibrary.get();
}

} // namespace lumeno::displayservices
