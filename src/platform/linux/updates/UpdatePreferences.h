#pragma once

#include "AppcastVersion.h"
#include "platform/Logging.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

// What the update check remembers between launches, in a small file of its
// own: the version the person chose to skip, and the two automatic settings.
// The file is written only when a value changes, atomically, so a crash
// never leaves half a file, and nothing is stored that the person did not
// choose. As with the preferences: a file that cannot be read, or is not
// text, is renamed aside with a time stamp (one log line) and Lumeno starts
// afresh; lines it does not understand are logged once, in one line, and
// written back as they were.
class UpdatePreferences {
public:
    UpdatePreferences(QString path, Logger logger);

    // $XDG_CONFIG_HOME/<bundle identifier>/updates.conf
    static QString defaultPath(const QString& bundleIdentifier);

    const std::optional<AppcastVersion>& skippedVersion() const { return skipped; }
    bool automaticallyChecks() const { return checks; }
    bool automaticallyDownloads() const { return downloads; }

    // Each answers whether the value is stored (true when nothing changed).
    bool setSkippedVersion(const AppcastVersion& version);
    bool setAutomaticallyChecks(bool value);
    bool setAutomaticallyDownloads(bool value);

private:
    void load();
    void setAside(const std::string& problem);
    void readLines(const std::string& contents);
    std::string serialize() const;
    bool save();

    std::filesystem::path path;
    Logger logger;
    // The file's lines as they were read; ours are replaced in place on a
    // rewrite, everyone else's kept.
    std::vector<std::string> lines;
    // Set when an unusable file could not be moved aside: writing would
    // overwrite it.
    bool mayWrite = true;
    std::optional<AppcastVersion> skipped;
    bool checks = false;
    bool downloads = false;
};

} // namespace lumeno::platform
