#include "platform/linux/session/SettingsApplicationFinder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace lumeno::platform {

namespace {

namespace fs = std::filesystem;

// The desktop files as Debian 12's packages install them; each names the
// desktops it belongs to, so the first usable one is the current desktop's.
// Unrestricted entries (kcm_autostart) come last.
constexpr std::array keyboardShortcutPanels{
    "gnome-keyboard-panel.desktop",           // gnome-control-center (GNOME, Unity)
    "systemsettings.desktop",                 // systemsettings (KDE)
    "xfce-keyboard-settings.desktop",         // xfce4-settings
    "mate-keybinding.desktop",                // mate-control-center
    "cinnamon-settings-keyboard.desktop",     // cinnamon
    "lxqt-config-globalkeyshortcuts.desktop", // lxqt-globalkeys
};
constexpr std::array systemSettingsApplications{
    "org.gnome.Settings.desktop",   // gnome-control-center
    "systemsettings.desktop",       // systemsettings
    "xfce-settings-manager.desktop", // xfce4-settings
    "matecc.desktop",               // mate-control-center
    "cinnamon-settings.desktop",    // cinnamon
    "lxqt-config.desktop",          // lxqt-config
};
constexpr std::array autostartPanels{
    "org.gnome.tweaks.desktop",          // gnome-tweaks
    "xfce-session-settings.desktop",     // xfce4-session
    "mate-session-properties.desktop",   // mate-session-manager
    "cinnamon-settings-startup.desktop", // cinnamon
    "lxqt-config-session.desktop",       // lxqt-session
    "kcm_autostart.desktop",             // plasma-workspace
};

std::vector<std::string> splitList(std::string_view text, char separator)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const auto end = text.find(separator);
        if (std::string_view item = text.substr(0, end); !item.empty()) {
            items.emplace_back(item);
        }
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return items;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isExecutable(const fs::path& file)
{
    return ::access(file.c_str(), X_OK) == 0 && !fs::is_directory(file);
}

bool onPath(const std::string& program)
{
    if (program.find('/') != std::string::npos) {
        return isExecutable(program);
    }
    for (const std::string& folder : splitList(environment("PATH"), ':')) {
        if (isExecutable(fs::path(folder) / program)) {
            return true;
        }
    }
    return false;
}

bool isPlainId(std::string_view id)
{
    const bool allowed = std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
    return allowed && !id.empty() && id.front() != '.' && id.find("..") == std::string_view::npos;
}

} // namespace

SettingsApplicationFinder::SettingsApplicationFinder(std::vector<fs::path> dataFolders,
                                                     std::vector<std::string> currentDesktops)
    : dataFolders(std::move(dataFolders)), currentDesktops(std::move(currentDesktops))
{
}

SettingsApplicationFinder SettingsApplicationFinder::fromEnvironment()
{
    std::vector<fs::path> folders;
    if (std::string home = environment("XDG_DATA_HOME"); !home.empty() && fs::path(home).is_absolute()) {
        folders.emplace_back(home);
    } else if (std::string user = environment("HOME"); !user.empty()) {
        folders.push_back(fs::path(user) / ".local/share");
    }
    std::string dirs = environment("XDG_DATA_DIRS");
    if (dirs.empty()) {
        dirs = "/usr/local/share:/usr/share";
    }
    for (const std::string& folder : splitList(dirs, ':')) {
        if (fs::path(folder).is_absolute()) { // relative entries are invalid and ignored
            folders.emplace_back(folder);
        }
    }
    return SettingsApplicationFinder(std::move(folders), splitList(environment("XDG_CURRENT_DESKTOP"), ':'));
}

std::optional<DesktopEntryFile> SettingsApplicationFinder::find(SettingsPanel panel) const
{
    auto first = [this](const auto& ids) -> std::optional<DesktopEntryFile> {
        for (const char* id : ids) {
            if (auto entry = findById(id)) {
                return entry;
            }
        }
        return std::nullopt;
    };
    switch (panel) {
    case SettingsPanel::keyboardShortcuts: return first(keyboardShortcutPanels);
    case SettingsPanel::systemSettings: return first(systemSettingsApplications);
    case SettingsPanel::autostart: return first(autostartPanels);
    }
    return std::nullopt;
}

std::optional<DesktopEntryFile> SettingsApplicationFinder::findById(std::string_view desktopId) const
{
    if (!isPlainId(desktopId)) {
        return std::nullopt;
    }
    for (const fs::path& folder : dataFolders) {
        const fs::path file = folder / "applications" / desktopId;
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            continue;
        }
        // The first folder that has the id decides, even when its entry is
        // unusable: that is how a user hides a system entry.
        std::optional<DesktopEntryFile> entry = DesktopEntryFile::load(file);
        if (entry && usable(*entry)) {
            return entry;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// NoDisplay is not a reason to pass over: settings panels are hidden from
// menus (gnome-keyboard-panel.desktop) yet meant to be started.
bool SettingsApplicationFinder::usable(const DesktopEntryFile& entry) const
{
    if (entry.value("Type") != "Application" || entry.boolean("Hidden") || !entry.value("Exec")) {
        return false;
    }
    auto isCurrent = [this](const std::string& desktop) {
        return std::find(currentDesktops.begin(), currentDesktops.end(), desktop) != currentDesktops.end();
    };
    const std::vector<std::string> onlyIn = entry.list("OnlyShowIn");
    if (!onlyIn.empty() && std::none_of(onlyIn.begin(), onlyIn.end(), isCurrent)) {
        return false;
    }
    const std::vector<std::string> notIn = entry.list("NotShowIn");
    if (std::any_of(notIn.begin(), notIn.end(), isCurrent)) {
        return false;
    }
    const std::optional<std::string> tryExec = entry.value("TryExec");
    return !tryExec || onPath(*tryExec);
}

} // namespace lumeno::platform
