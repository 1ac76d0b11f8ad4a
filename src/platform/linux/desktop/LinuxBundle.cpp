/*
 * Finds Lumeno's resources from the path of its executable and lists folders where installed
 * programs lie. The constructor works out the resource folder once, and resourcePath() looks for
 * files under it. An unknown executable is an empty path, which leaves the resource folder empty
 * and makes each lookup return nothing.
 */
#include "platform/linux/desktop/LinuxBundle.h"

#include <system_error>

namespace lumeno::platform {

LinuxBundle::LinuxBundle(std::string identifier, std::filesystem::path executable)
    : bundleIdentifier(std::move(identifier)), executable(std::move(executable))
{
    if (!this->executable.empty()) {
        // /usr/bin/lumeno gives /usr/share/lumeno. The ".." is resolved on the text alone, without
        // looking at the disk.
        resources = (this->executable.parent_path() / ".." / "share" / "lumeno").lexically_normal();
    }
}

std::filesystem::path LinuxBundle::runningExecutable()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : path;
}

std::optional<std::string> LinuxBundle::resourcePath(std::string_view name, std::string_view extension,
                                                     std::string_view subdirectory) const
{
    if (resources.empty()) {
        return std::nullopt;
    }
    std::string fileName(name);
    // The extension is given without its dot: "icon" and "svg" make "icon.svg".
    if (!extension.empty()) {
        fileName.append(".").append(extension);
    }
    std::filesystem::path path = resources;
    if (!subdirectory.empty()) {
        path /= subdirectory;
    }
    path /= fileName;
    std::error_code error;
    // With the error code a failed check does not throw; the file then counts as missing.
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    return path.string();
}

std::vector<std::string> LinuxBundle::applicationFolders(const std::string& homeDirectory) const
{
    std::vector<std::string> folders{"/usr/bin", "/usr/local/bin", "/opt"};
    // Without a home directory the user's folders would turn into system
    // ones ("/.local/bin"); leave them out instead.
    if (!homeDirectory.empty()) {
        const std::filesystem::path home(homeDirectory);
        folders.push_back((home / ".local" / "bin").string());
        folders.push_back((home / "Applications").string());
    }
    return folders;
}

} // namespace lumeno::platform
