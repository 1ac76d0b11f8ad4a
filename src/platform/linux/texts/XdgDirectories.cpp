/*
 * Works out the base directories from environment variables, with defaults for those unset or
 * empty. Single folders and colon-separated lists go through separate helpers, and both drop
 * relative paths.
 */
#include "platform/linux/texts/XdgDirectories.h"

#include "platform/shared/UserHome.h"

#include <cstdlib>
#include <string_view>

namespace lumeno::platform {

namespace {

std::filesystem::path absoluteOrEmpty(const char* value)
{
    if (value == nullptr) {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path homeDirectory(const char* variable, std::string_view underHome)
{
    if (std::filesystem::path path = absoluteOrEmpty(std::getenv(variable)); !path.empty()) {
        return path;
    }
    const std::filesystem::path home = UserHome::directory();
    // An empty home stays empty; joined with .config it would become a path relative to the
    // working directory.
    return home.empty() ? home : home / underHome;
}

// For example, "/a::b:/c" gives /a and /c: the empty piece and b are not absolute.
std::vector<std::filesystem::path> directoryList(const char* variable, std::string_view fallback)
{
    const char* value = std::getenv(variable);
    std::string_view list = (value != nullptr && *value != '\0') ? std::string_view(value) : fallback;
    std::vector<std::filesystem::path> directories;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        std::filesystem::path entry(list.substr(0, colon));
        if (entry.is_absolute()) {
            directories.push_back(std::move(entry));
        }
        // The last entry has no colon, and npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return directories;
}

} // namespace

XdgDirectories XdgDirectories::fromEnvironment()
{
    // Matched to the struct's fields by position, so the order here must follow their declaration.
    return {
        homeDirectory("XDG_DATA_HOME", ".local/share"),
        directoryList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"),
        homeDirectory("XDG_CONFIG_HOME", ".config"),
        directoryList("XDG_CONFIG_DIRS", "/etc/xdg"),
    };
}

} // namespace lumeno::platform
