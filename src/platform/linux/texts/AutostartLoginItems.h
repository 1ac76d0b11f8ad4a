#pragma once

#include "platform/LoginItems.h"
#include "platform/Logging.h"
#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/DesktopFileLookup.h"
#include "platform/linux/texts/XdgDirectories.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

class Workspace;

// Opening at login as an XDG autostart entry: the session starts what
// $XDG_CONFIG_HOME/autostart/<bundle id>.desktop names, and an entry of the
// same name there overrides (or, with Hidden=true, switches off) one in
// $XDG_CONFIG_DIRS/autostart. Lumeno counts as a login item when the entry
// that counts starts this very executable and is not switched off. Nothing
// here ever waits for the user's approval.
class AutostartLoginItems final : public LoginItems {
public:
    struct Setup {
        XdgDirectories directories;
        std::string bundleIdentifier;
        std::filesystem::path executable; // the program the entry starts
        std::string applicationName;      // its Name= in the autostart settings
        // $XDG_CURRENT_DESKTOP split at ':', to pick the autostart settings.
        std::vector<std::string> currentDesktops;
    };

    AutostartLoginItems(Setup setup, Workspace& workspace, Logger logger);

    LoginItemStatus status() const override;
    Result<void, LoginItemError> registerMainApp() override;
    Result<void, LoginItemError> unregisterMainApp() override;
    // The desktop's own autostart settings when installed, else the folder.
    void openLoginItemsSettings() override;

    std::filesystem::path entryPath() const;
    // The folder of the person's own autostart entries: $XDG_CONFIG_HOME/autostart.
    static std::filesystem::path folder(const XdgDirectories& directories);

private:
    std::optional<std::filesystem::path> systemEntryPath() const;
    // Our entry as the person left it, or empty when there is none; one that
    // cannot be used is moved aside first, so that nothing is lost.
    Result<void, LoginItemError> takeOwnEntry(DesktopEntry& entry) const;
    Result<void, LoginItemError> save(const DesktopEntry& entry) const;
    bool startsThisExecutable(const std::vector<std::string>& arguments) const;
    void logOnce(const std::string& line) const;

    Setup setup;
    Workspace& workspace;
    Logger logger;
    // status() is asked on every menu opening; a broken file is reported once.
    mutable std::string lastLogged;
};

} // namespace lumeno::platform
