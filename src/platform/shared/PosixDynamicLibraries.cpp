#include "platform/shared/PosixDynamicLibraries.h"

#include <dlfcn.h>

namespace lumeno::platform {

DynamicLibraries::Handle PosixDynamicLibraries::open(const std::string& path)
{
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
