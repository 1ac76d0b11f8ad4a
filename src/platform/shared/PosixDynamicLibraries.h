#pragma once

#include "platform/DynamicLibraries.h"

namespace lumeno::platform {

// The system's dynamic loader. A path that starts with "$ORIGIN/" is
// relative to the folder of the running executable.
class PosixDynamicLibraries final : public DynamicLibraries {
public:
    Handle open(const std::string& path) override;
    void* symbol(Handle handle, const char* name) override;
    void close(Handle handle) override;
};

} // namespace lumeno::platform
