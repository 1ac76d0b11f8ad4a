/*
 * Keeps the settings and facilities of the update check and builds controllers from them. A
 * controller gets its own copy of the settings and its own logger, but shares the localization and
 * workspace by reference.
 */
#include "LinuxUpdateFramework.h"

#include "LinuxUpdaterController.h"
#include "UpdateFeed.h"
#include "UpdatePreferences.h"
#include "platform/BuildSettings.h"

namespace lumeno::platform {

LinuxUpdateFramework::LinuxUpdateFramework(UpdateCheckSettings settings, const Localization& localization,
                                           Workspace& workspace, LogSink& logSink, std::string subsystem)
    : settings(std::move(settings)),
      localization(localization),
      workspace(workspace),
      logSink(logSink),
      subsystem(std::move(subsystem))
{
}

UpdateCheckSettings LinuxUpdateFramework::installedSettings(const std::string& bundleIdentifier)
{
    UpdateCheckSettings settings;
    // Strict parsing leaves a malformed address invalid instead of repairing it; the fetcher then
    // reports it as an insecure address. Limits and TLS keep their defaults.
    settings.feed = QUrl(QString::fromUtf8(build::updateFeed), QUrl::StrictMode);
    settings.runningVersion = QString::fromUtf8(build::version);
    settings.preferencesPath = UpdatePreferences::defaultPath(QString::fromStdString(bundleIdentifier));
    return settings;
}

std::unique_ptr<UpdaterController> LinuxUpdateFramework::makeController()
{
    return std::make_unique<LinuxUpdaterController>(settings, localization, workspace,
                                                    Logger(logSink, subsystem, "updates"));
}

} // namespace lumeno::platform
