/*
 * Turns a kind of settings panel into the desktop file of an installed application that can show
 * it. find() walks a fixed list of ids in order and hands each to findById(), which resolves it to
 * a file and has usable() read and judge that file; the first id that passes wins. The desktop
 * names given at construction decide which entries belong here, so the same lists serve different
 * desktops. The file is read afresh on each call, so a change in it counts at the next one.
 */
#include "platform/linux/session/SettingsApplicationFinder.h"

#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/TextFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace lumeno::platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view mainGroup = "Desktop Entry";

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

// Drops empty items, so doubled, leading or trailing separators do no harm: "KDE::GNOME:" gives
// "KDE" and "GNOME". An empty text gives an empty list.
std::vector<std::string> splitList(std::string_view text, char separator)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const auto end = text.find(separator);
        if (std::string_view item = text.substr(0, end); !item.empty()) {
            items.emplace_back(item);
        }
        // After the last item `end` is npos; without this test, end + 1 would wrap to 0 and the
        // loop would start over on the same text forever.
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
    std::error_code error;
    // Directories usually carry the execute bit too, so access() alone would accept one; the error
    // code overload keeps a failed check from throwing.
    return ::access(file.c_str(), X_OK) == 0 && !fs::is_directory(file, error);
}

bool onPath(const std::string& program)
{
    // A name with a slash is tested as a path and $PATH is not consulted, as in a shell.
    if (program.find('/') != std::string::npos) {
        return isExecutable(program);
    }
    // An empty part of $PATH, which shells read as the current folder, is skipped here because
    // splitList() drops it.
    for (const std::string& folder : splitList(environment("PATH"), ':')) {
        if (isExecutable(fs::path(folder) / program)) {
            return true;
        }
    }
    return false;
}

} // namespace

SettingsApplicationFinder::SettingsApplicationFinder(XdgDirectories directories,
                                                     std::vector<std::string> currentDesktops)
    : lookup(std::move(directories)), currentDesktops(std::move(currentDesktops))
{
}

SettingsApplicationFinder SettingsApplicationFinder::fromEnvironment()
{
    return SettingsApplicationFinder(XdgDirectories::fromEnvironment(),
                                     splitList(environment("XDG_CURRENT_DESKTOP"), ':'));
}

std::optional<fs::path> SettingsApplicationFinder::find(SettingsPanel panel) const
{
    auto first = [this](const auto& ids) -> std::optional<fs::path> {
        for (const char* id : ids) {
            if (auto file = findById(id)) {
                return file;
            }
        }
        return std::nullopt;
    };
    switch (panel) {
    case SettingsPanel::keyboardShortcuts: return first(keyboardShortcutPanels);
    case SettingsPanel::systemSettings: return first(systemSettingsApplications);
    case SettingsPanel::autostart: return first(autostartPanels);
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when one is added without a case.
    return std::nullopt;
}

std::optional<fs::path> SettingsApplicationFinder::findById(std::string_view desktopId) const
{
    std::optional<fs::path> file = lookup.find(desktopId);
    // An unusable file ends the search for this id; find() then goes on to the next id.
    if (!file || !usable(*file)) {
        return std::nullopt;
    }
    return file;
}

// NoDisplay is not a reason to pass over: settings panels are hidden from
// menus (gnome-keyboard-panel.desktop) yet meant to be started.
bool SettingsApplicationFinder::usable(const fs::path& file) const
{
    const Result<std::string, TextFile::ReadFailure> read = TextFile::read(file);
    if (!read) {
        return false;
    }
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(read.value()).entry;
    // A missing Type compares unequal to "Application" and is refused like a wrong one; Exec only
    // has to be there, its program is not checked.
    if (!entry || entry->string(mainGroup, "Type") != "Application" || !entry->string(mainGroup, "Exec")) {
        return false;
    }
    auto isCurrent = [this](const std::string& desktop) {
        return std::find(currentDesktops.begin(), currentDesktops.end(), desktop) != currentDesktops.end();
    };
    // A missing list and an empty one both mean no restriction. With no current desktop known, an
    // entry that has OnlyShowIn is refused, while NotShowIn excludes nothing.
    const std::vector<std::string> onlyIn = entry->stringList(mainGroup, "OnlyShowIn").value_or(std::vector<std::string>{});
    if (!onlyIn.empty() && std::none_of(onlyIn.begin(), onlyIn.end(), isCurrent)) {
        return false;
    }
    const std::vector<std::string> notIn = entry->stringList(mainGroup, "NotShowIn").value_or(std::vector<std::string>{});
    if (std::any_of(notIn.begin(), notIn.end(), isCurrent)) {
        return false;
    }
    const std::optional<std::string> tryExec = entry->string(mainGroup, "TryExec");
    return !tryExec || onPath(*tryExec);
}

} // namespace lumeno::platform
