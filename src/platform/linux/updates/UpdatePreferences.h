#pragma once

#include "AppcastVersion.h"
#include "platform/Logging.h"

#include <QString>

#include <optional>

namespace lumeno::platform {

// What the update check remembers between launches, in a small file of its
// own: the version the person chose to skip, and the two automatic settings.
// The file is written only when a value changes, atomically, so a crash
// never leaves half a file; a file that cannot be read is ignored with one
// log line, and nothing is stored that the person did not choose.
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
    bool save();

    QString path;
    Logger logger;
    std::optional<AppcastVersion> skipped;
    bool checks = false;
    bool downloads = false;
};

} // namespace lumeno::platform
