#pragma once

#include "platform/linux/session/DesktopEntryFile.h"
#include "platform/linux/session/SettingsPanel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

// Finds the installed application that shows a settings panel on this
// desktop, through the desktop files of GNOME, KDE Plasma, Xfce, MATE,
// Cinnamon and LXQt. Follows the XDG Base Directory and Desktop Entry
// rules: the first data folder holding a desktop-file id wins, hidden
// entries and those not meant for the current desktop (OnlyShowIn,
// NotShowIn) or whose TryExec is missing are passed over.
class SettingsApplicationFinder {
public:
    // `dataFolders` in precedence order ($XDG_DATA_HOME first);
    // `currentDesktops` as $XDG_CURRENT_DESKTOP lists them.
    SettingsApplicationFinder(std::vector<std::filesystem::path> dataFolders, std::vector<std::string> currentDesktops);
    static SettingsApplicationFinder fromEnvironment();

    std::optional<DesktopEntryFile> find(SettingsPanel panel) const;
    // An application by its desktop-file id ("org.gnome.Settings.desktop");
    // absent for an id that is not a plain file name.
    std::optional<DesktopEntryFile> findById(std::string_view desktopId) const;

private:
    bool usable(const DesktopEntryFile& entry) const;

    std::vector<std::filesystem::path> dataFolders;
    std::vector<std::string> currentDesktops;
};

} // namespace lumeno::platform
