/*
 * Serves open, symbol and close from an in-memory map of paths to symbols. Handles are tracked
 * apart from the libraries, so removing a library leaves its open handles valid to close.
 */
#include "platform/sim/SimDynamicLibraries.h"

#include <cstdio>
#include <cstdlib>

namespace lumeno::sim {

void SimDynamicLibraries::addLibrary(const std::string& path, Symbols symbols)
{
    libraries[path] = std::move(symbols);
}

void SimDynamicLibraries::removeLibrary(const std::string& path)
{
    libraries.erase(path);
}

platform::DynamicLibraries::Handle SimDynamicLibraries::open(const std::string& path)
{
    if (!libraries.contains(path)) {
        return nullptr;
    }
    // The record's address is the handle, so opening one path twice gives two handles, each closed
    // once.
    auto record = std::make_unique<Opened>(Opened{path});
    const Opened* key = record.get();
    handles.emplace(key, std::move(record));
    ++opens;
    return const_cast<Opened*>(key);
}

void* SimDynamicLibraries::symbol(Handle handle, const char* name)
{
    auto opened = handles.find(static_cast<const Opened*>(handle));
    if (opened == handles.end()) {
        return nullptr;
    }
    // Looked up by path on each call: an open handle finds nothing after removal, and the new
    // symbols after a replacement.
    auto library = libraries.find(opened->second->path);
    if (library == libraries.end()) {
        return nullptr;
    }
    auto found = library->second.find(name);
    return found == library->second.end() ? nullptr : found->second;
}

void SimDynamicLibraries::close(Handle handle)
{
    if (handles.erase(static_cast<const Opened*>(handle)) == 0) {
        std::fputs("lumeno-sim: a library handle was closed twice or never opened\n", stderr);
        std::abort();
    }
    ++closes;
}

} // namespace lumeno::sim
