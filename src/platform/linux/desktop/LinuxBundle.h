#pragma once

#include "platform/Bundle.h"

#include <filesystem>

namespace lumeno::platform {

// On Linux the running executable is the bundle. Its resources lie in
// ../share/lumeno/ next to it, which holds for an installed tree
// (<prefix>/bin, <prefix>/share/lumeno) and for the build tree alike.
class LinuxBundle final : public Bundle {
public:
    LinuxBundle(std::string identifier, std::filesystem::path executable);
    // The executable of this process (/proc/self/exe); empty when the
    // system does not say.
    static std::filesystem::path runningExecutable();

    std::string identifier() const override { return bundleIdentifier; }
    std::string location() const override { return executable.string(); }
    std::optional<std::string> resourcePath(std::string_view name, std::string_view extension,
                                            std::string_view subdirectory) const override;
    // Where installed software lives: the system's and the user's binary
    // folders, /opt, and the AppImage convention's ~/Applications. A build
    // tree, ~/Downloads or /tmp are deliberately not among them.
    std::vector<std::string> applicationFolders(const std::string& homeDirectory) const override;

    const std::filesystem::path& resourceFolder() const { return resources; }

private:
    std::string bundleIdentifier;
    std::filesystem::path executable;
    std::filesystem::path resources;
};

} // namespace lumeno::platform
