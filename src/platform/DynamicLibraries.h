#pragma once

#include <string>
#include <utility>

namespace lumeno::platform {

// Loading shared libraries at run time. Handles are opaque; a null handle
// means the library could not be loaded.
class DynamicLibraries {
public:
    using Handle = void*;

    virtual ~DynamicLibraries() = default;

    // Loads with every symbol bound now and none made global.
    virtual Handle open(const std::string& path) = 0;
    virtual void* symbol(Handle handle, const char* name) = 0;
    virtual void close(Handle handle) = 0;
};

// Owns one open handle and closes it exactly once.
class LibraryHandle {
public:
    LibraryHandle() = default;
    LibraryHandle(DynamicLibraries& libraries, DynamicLibraries::Handle handle)
        : libraries(&libraries), handle(handle)
    {
    }
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;
    LibraryHandle(LibraryHandle&& other) noexcept
        : libraries(other.libraries), handle(std::exchange(other.handle, nullptr))
    {
    }
    LibraryHandle& operator=(LibraryHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            libraries = other.libraries;
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    ~LibraryHandle() { reset(); }

    explicit operator bool() const { return handle != nullptr; }
    DynamicLibraries::Handle get() const { return handle; }

    void* symbol(const char* name) const { return handle ? libraries->symbol(handle, name) : nullptr; }

    void reset()
    {
        if (handle) {
            libraries->close(std::exchange(handle, nullptr));
        }
    }

private:
    DynamicLibraries* libraries = nullptr;
    DynamicLibraries::Handle handle = nullptr;
};

} // namespace lumeno::platform
