#pragma once

#include "platform/Logging.h"
#include "platform/Workspace.h"
#include "platform/linux/session/DesktopApplicationLauncher.h"
#include "platform/linux/session/FileRevealer.h"
#include "platform/linux/session/ScreenSaverWatcher.h"
#include "platform/linux/session/SessionActivityWatcher.h"
#include "platform/linux/session/SettingsApplicationFinder.h"
#include "platform/linux/session/SleepWatcher.h"
#include "platform/linux/session/UrlOpener.h"
#include "platform/linux/session/WorkspaceObservers.h"

#include <QDBusConnection>
#include <QString>
#include <QUrl>

namespace lumeno::platform {

class SessionConnection;

// The workspace of a Linux desktop session: sleep and wake from logind,
// the session turning active again, the screens waking from the screen
// saver; addresses opened through the desktop portal; the program's
// System Settings addresses and identifiers mapped to this desktop's
// settings applications; files revealed in the file manager. Lives on the
// main thread, and every handler is called there.
class DesktopWorkspace final : public Workspace {
public:
    struct Setup {
        // Either may be disconnected: what needs it then stays silent, said once in the log.
        QDBusConnection systemBus;
        QDBusConnection sessionBus;
        SettingsApplicationFinder settings;
        // Opened when this desktop has no settings application for a panel.
        QUrl setupHelp;
        // $XDG_SESSION_ID (may be empty) and our process id, to find our login session.
        QString sessionId;
        unsigned processId = 0;

        // From this process's environment.
        static Setup fromProcess(QDBusConnection systemBus, QDBusConnection sessionBus);
    };

    DesktopWorkspace(Setup setup, Logger logger);

    ObserverToken addObserver(WorkspaceNotification name, std::function<void()> handler) override;
    void removeObserver(ObserverToken token) override;
    bool openURL(const std::string& url) override;
    std::optional<std::string> urlForApplication(const std::string& bundleIdentifier) override;
    void openApplication(const std::string& location) override;
    void revealInFileManager(const std::string& path) override;

    // Told when nothing on this desktop opened an address, a folder or a
    // settings panel it was asked to open, with what it could not open.
    std::function<void(const QUrl&)> onNothingOpens = [](const QUrl&) {};

    // What listens and calls on the session bus moves to each new
    // connection of `session`.
    void follow(const SessionConnection& session);

    // For tests and diagnostics: whether logind currently waits for us before sleeping.
    bool holdsSleepDelayLock() const { return sleep.holdsDelayLock(); }

private:
    bool openSettings(SettingsPanel panel);

    Logger logger;
    WorkspaceObservers observers;
    SleepWatcher sleep;
    SessionActivityWatcher session;
    ScreenSaverWatcher screenSaver;
    UrlOpener opener;
    FileRevealer revealer;
    SettingsApplicationFinder settings;
    DesktopApplicationLauncher launcher;
    QUrl setupHelp;
};

} // namespace lumeno::platform
