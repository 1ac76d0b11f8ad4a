#pragma once

#include "AppcastReader.h"
#include "FeedFetcher.h"
#include "UpdateAvailableDialog.h"
#include "UpdateCheckingDialog.h"
#include "UpdateCheckSettings.h"
#include "UpdatePreferences.h"
#include "platform/Localization.h"
#include "platform/Logging.h"
#include "platform/Updater.h"
#include "platform/Workspace.h"

#include <QNetworkAccessManager>
#include <QWidget>

#include <memory>
#include <optional>

namespace lumeno::platform {

// Lumeno's update check on Linux. It fetches the feed only when the person
// asks, tells the outcome in one window, and never downloads or runs code:
// "Download…" opens the release's page in the browser.
//
// A check lasts from the request until the person has closed its window;
// meanwhile no other check can begin, so there is never more than one. While
// the feed is on its way a small window says so and offers Cancel, which
// ends the check without a word more.
class LinuxUpdaterController final : public UpdaterController {
public:
    LinuxUpdaterController(UpdateCheckSettings settings, const Localization& localization, Workspace& workspace,
                           Logger logger);

    // Both are remembered; Lumeno has no automatic checks or downloads to
    // run, and its wrapper switches them off at every start.
    void setAutomaticallyChecksForUpdates(bool value) override;
    void setAutomaticallyDownloadsUpdates(bool value) override;
    void startUpdater() override;
    bool canCheckForUpdates() const override;
    void checkForUpdates() override;

private:
    struct WidgetDeleter {
        void operator()(QWidget* widget) const;
    };

    void showChecking();
    void cancelCheck();
    void feedFetched(FeedFetcher::Result result);
    void offer(const AppcastItem& release);
    void answered(UpdateAvailableDialog::Answer answer, const AppcastItem& release);
    void tell(const QString& heading, const QString& details, bool failed);
    void open(const QUrl& address);
    QString localized(const char* english) const;

    UpdateCheckSettings settings;
    const Localization& localization;
    Workspace& workspace;
    Logger logger;
    std::optional<AppcastVersion> runningVersion;
    UpdatePreferences preferences;
    QNetworkAccessManager network;
    FeedFetcher fetcher;
    std::unique_ptr<QWidget, WidgetDeleter> window;
    bool started = false;
    bool checking = false;
};

} // namespace lumeno::platform
