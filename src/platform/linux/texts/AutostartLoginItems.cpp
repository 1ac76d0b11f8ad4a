/*
 * Makes Lumeno start at login, or stops it, through a desktop entry named after the bundle
 * identifier in the user's autostart folder, and reports which of the two holds. Registering and
 * unregistering both begin with takeOwnEntry(), which loads the present file or moves an unusable
 * one away; then keys are changed and save() writes the result, except that unregistering deletes
 * the file when no system-wide entry exists. status() reads the files anew each time, so edits
 * made by hand or by the desktop's own tools count.
 */
#include "platform/linux/texts/AutostartLoginItems.h"

#include "platform/Workspace.h"
#include "platform/linux/texts/AsideSuffix.h"
#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/DesktopExec.h"
#include "platform/linux/texts/TextFile.h"

#include <QString>
#include <QUrl>

#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace lumeno::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view mainGroup = "Desktop Entry";
constexpr std::string_view autostartFolder = "autostart";
// gnome-session's own switch; other sessions honour Hidden instead.
constexpr std::string_view gnomeEnabledKey = "X-GNOME-Autostart-enabled";

// The autostart settings each desktop ships, by desktop file id as the
// desktops' Debian packages install them.
struct AutostartSettings {
    std::string_view desktop; // as in $XDG_CURRENT_DESKTOP
    std::string_view desktopId;
};
constexpr std::array<AutostartSettings, 6> autostartSettings{{
    {"GNOME", "org.gnome.tweaks.desktop"},            // gnome-tweaks: Startup Applications
    {"Unity", "org.gnome.tweaks.desktop"},
    {"KDE", "kcm_autostart.desktop"},                 // plasma-workspace: Autostart
    {"XFCE", "xfce-session-settings.desktop"},        // xfce4-session: Session and Startup
    {"MATE", "mate-session-properties.desktop"},      // mate-session-manager: Startup Applications
    {"X-Cinnamon", "cinnamon-settings-startup.desktop"}, // cinnamon: Startup Applications
}};

bool isPresent(const fs::path& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present; following it
    // would report the entry as absent although its name is taken.
    return fs::exists(fs::symlink_status(path, error));
}

bool samePath(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // Two names of one file, through a link for example, count as the same. When that cannot be
    // established, as for a file that is gone, the normalized text decides: "/opt/a/../b" equals
    // "/opt/b".
    if (fs::equivalent(a, b, error)) {
        return true;
    }
    return a.lexically_normal() == b.lexically_normal();
}

// A plain name in Exec is looked up in $PATH, as the session does.
std::vector<fs::path> searchPath()
{
    std::vector<fs::path> folders;
    const char* value = std::getenv("PATH");
    std::string_view list = value != nullptr ? value : "";
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        // Relative and empty parts are skipped, since they would depend on the working folder,
        // which can differ from the session's.
        if (fs::path folder(list.substr(0, colon)); folder.is_absolute()) {
            folders.push_back(std::move(folder));
        }
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return folders;
}

} // namespace

AutostartLoginItems::AutostartLoginItems(Setup setup, Workspace& workspace, Logger logger)
    : setup(std::move(setup)), workspace(workspace), logger(std::move(logger))
{
}

fs::path AutostartLoginItems::folder(const XdgDirectories& directories)
{
    return directories.configHome / autostartFolder;
}

fs::path AutostartLoginItems::entryPath() const
{
    return folder(setup.directories) / (setup.bundleIdentifier + ".desktop");
}

std::optional<fs::path> AutostartLoginItems::systemEntryPath() const
{
    for (const fs::path& folder : setup.directories.configDirs) {
        if (fs::path candidate = folder / autostartFolder / (setup.bundleIdentifier + ".desktop"); isPresent(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool AutostartLoginItems::startsThisExecutable(const std::vector<std::string>& arguments) const
{
    const std::string& program = arguments.front();
    if (program.find('/') != std::string::npos) {
        return samePath(program, setup.executable);
    }
    for (const fs::path& folder : searchPath()) {
        // The first match in $PATH decides, even when a later folder holds this executable,
        // because the session would start that first one.
        if (const fs::path candidate = folder / program; isPresent(candidate)) {
            return samePath(candidate, setup.executable);
        }
    }
    return false;
}

void AutostartLoginItems::logOnce(const std::string& line) const
{
    // Compares with the last line only: repeated status() calls on one broken entry log once, but
    // two alternating errors are logged each time.
    if (line != lastLogged) {
        lastLogged = line;
        logger.error(line);
    }
}

LoginItemStatus AutostartLoginItems::status() const
{
    // The user's entry hides the system-wide one of the same name, even when it is broken or
    // switched off; the two are not combined.
    std::optional<fs::path> path = isPresent(entryPath()) ? std::optional(entryPath()) : systemEntryPath();
    if (!path) {
        return LoginItemStatus::notRegistered;
    }
    const TextFile::Read file = TextFile::read(*path);
    if (file.outcome == TextFile::Read::Outcome::failed) {
        logOnce("Autostart entry unusable, so Lumeno does not open at login: " + file.error);
        return LoginItemStatus::notRegistered;
    }
    if (file.outcome == TextFile::Read::Outcome::missing) {
        return LoginItemStatus::notRegistered;
    }
    const DesktopEntryParse parsed = DesktopEntry::parse(file.contents);
    if (!parsed.entry) {
        logOnce("Autostart entry " + path->string() + " is not a desktop entry (" + parsed.error
                + "), so Lumeno does not open at login");
        return LoginItemStatus::notRegistered;
    }
    const DesktopEntry& entry = *parsed.entry;
    if (entry.boolean(mainGroup, "Hidden") == true || entry.boolean(mainGroup, gnomeEnabledKey) == false) {
        return LoginItemStatus::notRegistered;
    }
    const std::optional<std::string> exec = entry.string(mainGroup, "Exec");
    const std::optional<std::vector<std::string>> arguments = exec ? DesktopExec::split(*exec) : std::nullopt;
    // An entry that starts some other program, such as a copy installed elsewhere, does not count
    // as registered; registerMainApp() would then rewrite its Exec.
    if (!arguments || !startsThisExecutable(*arguments)) {
        return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

// Fills `entry` from the user's file when it can be parsed, and leaves it untouched when there is
// no file or an unusable one was moved away. After success the callers may therefore write to the
// path without losing text they could not read.
Result<void, LoginItemError> AutostartLoginItems::takeOwnEntry(DesktopEntry& entry) const
{
    const fs::path path = entryPath();
    const TextFile::Read file = TextFile::read(path);
    if (file.outcome == TextFile::Read::Outcome::missing) {
        return {};
    }
    if (file.outcome == TextFile::Read::Outcome::read) {
        if (std::optional<DesktopEntry> existing = DesktopEntry::parse(file.contents).entry) {
            entry = std::move(*existing);
            return {};
        }
    }
    const std::optional<fs::path> aside = TextFile::keepAside(path, asideSuffix());
    if (!aside) {
        return Failure(LoginItemError{"The autostart entry " + path.string()
                                      + " can be neither read nor replaced; check its permissions."});
    }
    logger.error("Autostart entry " + path.string() + " could not be used; kept it as " + aside->string());
    return {};
}

Result<void, LoginItemError> AutostartLoginItems::save(const DesktopEntry& entry) const
{
    constexpr fs::perms readableByAll =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    if (const Result<void, std::string> written =
            TextFile::writeAtomically(entryPath(), entry.serialize(), readableByAll);
        !written) {
        return Failure(LoginItemError{"The autostart entry could not be saved: " + written.error() + "."});
    }
    return {};
}

Result<void, LoginItemError> AutostartLoginItems::registerMainApp()
{
    // An entry of our name that the person edited keeps their other keys
    // (a start delay, say).
    DesktopEntry entry;
    if (Result<void, LoginItemError> taken = takeOwnEntry(entry); !taken) {
        return taken;
    }
    entry.setString(mainGroup, "Type", "Application");
    if (!entry.rawValue(mainGroup, "Name")) {
        entry.setString(mainGroup, "Name", setup.applicationName);
    }
    const std::string executable = setup.executable.string();
    // The path goes in as a list of one argument, so that one with spaces stays a single word when
    // status() splits Exec again.
    entry.setString(mainGroup, "Exec", DesktopExec::quote(std::span(&executable, 1)));
    if (!entry.rawValue(mainGroup, "Icon")) {
        entry.setString(mainGroup, "Icon", setup.bundleIdentifier);
    }
    entry.setBoolean(mainGroup, "Terminal", false);
    // Leftovers that would defeat the registration: a TryExec naming a missing program makes the
    // session skip the entry, and Hidden may stem from unregisterMainApp().
    entry.remove(mainGroup, "TryExec");
    entry.remove(mainGroup, "Hidden");
    entry.setBoolean(mainGroup, gnomeEnabledKey, true);
    return save(entry);
}

Result<void, LoginItemError> AutostartLoginItems::unregisterMainApp()
{
    DesktopEntry entry;
    // Done even when the file is to be deleted: an unusable one is kept aside rather than lost,
    // and the removal below then finds nothing to do.
    if (Result<void, LoginItemError> taken = takeOwnEntry(entry); !taken) {
        return taken;
    }
    if (systemEntryPath()) {
        // Removing ours would let the system-wide entry start Lumeno again;
        // the format's way to switch that off for one user is Hidden.
        entry.setString(mainGroup, "Type", "Application");
        if (!entry.rawValue(mainGroup, "Name")) {
            entry.setString(mainGroup, "Name", setup.applicationName);
        }
        // The remaining keys are kept, so registering later brings back what the person had set,
        // such as a delay.
        entry.setBoolean(mainGroup, "Hidden", true);
        return save(entry);
    }
    std::error_code error;
    // remove() returns false without an error when the file does not exist, so unregistering twice
    // succeeds.
    if (!fs::remove(entryPath(), error) && error) {
        return Failure(LoginItemError{"The autostart entry " + entryPath().string() + " could not be removed: "
                                      + error.message() + "."});
    }
    return {};
}

void AutostartLoginItems::openLoginItemsSettings()
{
    const DesktopFileLookup lookup(setup.directories);
    // With "ubuntu" and "GNOME" as the desktops, "ubuntu" matches no row and "GNOME" leads to
    // org.gnome.tweaks.desktop; if that is not installed, the loops run out and the folder is
    // opened instead.
    for (const std::string& desktop : setup.currentDesktops) {
        for (const AutostartSettings& settings : autostartSettings) {
            if (settings.desktop != desktop) {
                continue;
            }
            if (const std::optional<fs::path> found = lookup.find(settings.desktopId)) {
                workspace.openApplication(found->string());
                return;
            }
        }
    }
    // Without settings of its own the desktop still has a file manager: the
    // folder shows the entry, which can be deleted or edited there.
    const fs::path folder = entryPath().parent_path();
    std::error_code error;
    // The folder may not exist before the first registration, and a file manager could not show it
    // then.
    fs::create_directories(folder, error);
    const QString address = QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString(QUrl::FullyEncoded);
    if (!workspace.openURL(address.toStdString())) {
        logger.error("Could not open the autostart folder " + folder.string());
    }
}

} // namespace lumeno::platform
