#pragma once

#include <filesystem>
#include <vector>

namespace lumeno::platform {

// The freedesktop base directories, most important first. Relative paths in
// the variables are ignored, as freedesktop's Base Directory rules ask.
struct XdgDirectories {
    std::filesystem::path dataHome;                 // $XDG_DATA_HOME, ~/.local/share
    std::vector<std::filesystem::path> dataDirs;    // $XDG_DATA_DIRS, /usr/local/share:/usr/share
    std::filesystem::path configHome;               // $XDG_CONFIG_HOME, ~/.config
    std::vector<std::filesystem::path> configDirs;  // $XDG_CONFIG_DIRS, /etc/xdg

    // Homes below the user's home (UserHome) where the variable is unset;
    // empty only when there is no home at all.
    static XdgDirectories fromEnvironment();
};

} // namespace lumeno::platform
