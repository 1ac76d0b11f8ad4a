#pragma once

#include "platform/linux/texts/XdgDirectories.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumeno::platform {

// Finds an installed application's desktop file by its desktop file id
// ("org.gnome.tweaks.desktop"), the way launchers do: applications/ under
// $XDG_DATA_HOME first, then under each of $XDG_DATA_DIRS; an id's dashes
// may stand for subfolders ("kde-foo.desktop" in applications/kde/foo.desktop).
class DesktopFileLookup {
public:
    explicit DesktopFileLookup(XdgDirectories directories);

    // The file that defines `desktopId` (".desktop" may be left off).
    // Absent when none does, when the one that counts is marked Hidden
    // (deleted, in the format's words) or cannot be read, or when the id is
    // not a plain file name.
    std::optional<std::filesystem::path> find(std::string_view desktopId) const;

private:
    XdgDirectories directories;
};

} // namespace lumeno::platform
