#include "platform/shared/PosixDynamicLibraries.h"

#include <dlfcn.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace lumeno::platform {

namespace {

// The loader expands $ORIGIN itself, but relative to the object that called
// dlopen; under the sanitizers that is their runtime's interceptor, not the
// program, and the library would not be found. Resolving it here against the
// running executable gives the same answer everywhere.
std::string withOriginExpanded(const std::string& path)
{
    constexpr std::string_view origin = "$ORIGIN/";
    if (!path.starts_with(origin)) {
        return path;
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return path;
    }
    return (executable.parent_path() / path.substr(origin.size())).string();
}

} // namespace

DynamicLibraries::Handle PosixDynamicLibraries::open(const std::string& path)
{
    return ::dlopen(withOriginExpanded(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* PosixDynamicLibraries::symbol(Handle handle, const char* name)
{
    return ::dlsym(handle, name);
}

void PosixDynamicLibraries::close(Handle handle)
{
    ::dlclose(handle);
}

} // namespace lumeno::platform
