#pragma once

#include "platform/DynamicLibraries.h"

#include <map>
#include <memory>
#include <string>

namespace lumeno::sim {

// Libraries that exist only in memory: a path and its symbols.
class SimDynamicLibraries final : public platform::DynamicLibraries {
public:
    using Symbols = std::map<std::string, void*, std::less<>>;

    void addLibrary(const std::string& path, Symbols symbols);
    void removeLibrary(const std::string& path);

    Handle open(const std::string& path) override;
    void* symbol(Handle handle, const char* name) override;
    void close(Handle handle) override;

    int openCount() const { return opens; }
    int closeCount() const { return closes; }
    int openHandles() const { return opens - closes; }

private:
    // Each open returns its own record, so a double close is detectable.
    struct Opened {
        std::string path;
    };

    std::map<std::string, Symbols, std::less<>> libraries;
    std::map<const Opened*, std::unique_ptr<Opened>> handles;
    int opens = 0;
    int closes = 0;
};

} // namespace lumeno::sim
