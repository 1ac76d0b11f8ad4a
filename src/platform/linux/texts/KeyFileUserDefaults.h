#pragma once

#include "platform/Logging.h"
#include "platform/UserDefaults.h"
#include "platform/linux/texts/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lumeno::platform {

// The user's preferences in a key file, $XDG_CONFIG_HOME/<bundle id>/defaults.conf:
//
//     [Defaults]
//     hasSeenSetup=true
//
// (Desktop Entry syntax; booleans are "true" and "false"). The file is read
// once and replaced atomically on every change; keys Lumeno does not know are
// kept. A file that cannot be read or parsed is renamed aside with a time
// stamp and the defaults start empty, so nothing the person had is lost.
// When the folder cannot be written the values live on in memory.
class KeyFileUserDefaults final : public UserDefaults {
public:
    static constexpr std::string_view fileName = "defaults.conf";
    static constexpr std::string_view group = "Defaults";

    KeyFileUserDefaults(std::filesystem::path file, Logger logger);
    // The file under `configHome`/`bundleIdentifier`.
    static KeyFileUserDefaults inConfigFolder(const std::filesystem::path& configHome,
                                              const std::string& bundleIdentifier, Logger logger);

    bool boolForKey(const std::string& key) const override;
    // Absent unless the file holds the key with a boolean: for preferences
    // that are on until the person turns them off.
    std::optional<bool> storedBool(const std::string& key) const;
    void setBool(const std::string& key, bool value) override;

    // Texts the desktop platform keeps beside the program's flags (what it
    // changed in another program's settings, to put it back later). Absent
    // when never set or removed; setting absent removes the key.
    std::optional<std::string> stringForKey(const std::string& key) const;
    void setString(const std::string& key, const std::optional<std::string>& value);

    const std::filesystem::path& path() const { return file; }

private:
    void load();
    void save();

    std::filesystem::path file;
    Logger logger;
    DesktopEntry values;
    // Set when an unusable file could not be moved aside: writing would
    // overwrite it, so changes stay in memory.
    bool mayWrite = true;
    bool reportedWriteFailure = false;
};

} // namespace lumeno::platform
