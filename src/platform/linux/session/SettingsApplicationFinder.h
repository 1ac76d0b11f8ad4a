#pragma once

#include "platform/linux/session/SettingsPanel.h"
#include "platform/linux/texts/DesktopFileLookup.h"
#include "platform/linux/texts/XdgDirectories.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

// Finds the installed application that shows a settings panel on this
// desktop, through the desktop files of GNOME, KDE Plasma, Xfce, MATE,
// Cinnamon and LXQt. An entry not meant for the current desktop
// (OnlyShowIn, NotShowIn), one whose TryExec program is missing and one that
// is no application are passed over; which file counts for an id is the
// desktop-file lookup's rule.
class SettingsApplicationFinder {
public:
    // `currentDesktops` as $XDG_CURRENT_DESKTOP lists them.
    SettingsApplicationFinder(XdgDirectories directories, std::vector<std::string> currentDesktops);
    static SettingsApplicationFinder fromEnvironment();

    // The desktop file of the application, absent when this desktop has none.
    std::optional<std::filesystem::path> find(SettingsPanel panel) const;
    // An application by its desktop-file id ("org.gnome.Settings.desktop").
    std::optional<std::filesystem::path> findById(std::string_view desktopId) const;

private:
    bool usable(const std::filesystem::path& file) const;

    DesktopFileLookup lookup;
    std::vector<std::string> currentDesktops;
};

} // namespace lumeno::platform
