#include "platform/linux/session/DesktopWorkspace.h"

#include "platform/BuildSettings.h"

#include <unistd.h>

namespace lumeno::platform {

namespace {

// The addresses and identifiers the program was written with name macOS's
// System Settings; on Linux they stand for the matching panel of the
// desktop's own settings.
constexpr std::string_view settingsScheme = "x-apple.systempreferences:";
constexpr std::string_view accessibilityPane = "com.apple.preference.security";
constexpr std::string_view loginItemsPane = "com.apple.LoginItems-Settings.extension";
constexpr std::string_view settingsApplicationIdentifier = "com.apple.systempreferences";
// The README's section on what Lumeno needs from a Linux desktop, as the
// maker's web site shows it.
constexpr const char* setupHelpAnchor = "/#running-lumeno-on-a-linux-desktop";

SettingsPanel panelFor(std::string_view address)
{
    std::string_view pane = address.substr(settingsScheme.size());
    pane = pane.substr(0, pane.find('?'));
    if (pane == accessibilityPane) {
        // Lumeno's "permission" on Linux is the brightness keys being free for it to grab.
        return SettingsPanel::keyboardShortcuts;
    }
    if (pane == loginItemsPane) {
        return SettingsPanel::autostart;
    }
    return SettingsPanel::systemSettings;
}

} // namespace

DesktopWorkspace::Setup DesktopWorkspace::Setup::fromProcess(QDBusConnection systemBus, QDBusConnection sessionBus)
{
    return Setup{std::move(systemBus),
                 std::move(sessionBus),
                 SettingsApplicationFinder::fromEnvironment(),
                 QUrl(QString::fromUtf8(build::makerWebsite) + QString::fromUtf8(setupHelpAnchor)),
                 qEnvironmentVariable("XDG_SESSION_ID"),
                 static_cast<unsigned>(::getpid())};
}

DesktopWorkspace::DesktopWorkspace(Setup setup, Logger logger)
    : logger(logger), sleep(setup.systemBus, logger),
      session(setup.systemBus, logger, std::move(setup.sessionId), setup.processId),
      screenSaver(setup.sessionBus, logger), opener(setup.sessionBus, logger),
      revealer(setup.sessionBus, opener, logger), settings(std::move(setup.settings)), launcher(logger),
      setupHelp(std::move(setup.setupHelp))
{
    // Each watcher is the connection's context: it goes with this workspace.
    QObject::connect(&sleep, &SleepWatcher::willSleep, &sleep,
                     [this] { observers.post(WorkspaceNotification::willSleep); });
    QObject::connect(&sleep, &SleepWatcher::didWake, &sleep,
                     [this] { observers.post(WorkspaceNotification::didWake); });
    QObject::connect(&session, &SessionActivityWatcher::didBecomeActive, &session,
                     [this] { observers.post(WorkspaceNotification::sessionDidBecomeActive); });
    QObject::connect(&screenSaver, &ScreenSaverWatcher::screensDidWake, &screenSaver,
                     [this] { observers.post(WorkspaceNotification::screensDidWake); });
    // Folders and settings panels that nothing opens end at the opener too:
    // the revealer and the settings fall back to it.
    QObject::connect(&opener, &UrlOpener::nothingOpens, &opener,
                     [this](const QUrl& address) { onNothingOpens(address); });
}

void DesktopWorkspace::follow(const SessionConnection& session)
{
    screenSaver.follow(session);
    opener.follow(session);
    revealer.follow(session);
}

ObserverToken DesktopWorkspace::addObserver(WorkspaceNotification name, std::function<void()> handler)
{
    return observers.add(name, std::move(handler));
}

void DesktopWorkspace::removeObserver(ObserverToken token)
{
    observers.remove(token);
}

bool DesktopWorkspace::openURL(const std::string& url)
{
    if (std::string_view(url).starts_with(settingsScheme)) {
        return openSettings(panelFor(url));
    }
    return opener.open(QUrl(QString::fromStdString(url)));
}

bool DesktopWorkspace::openSettings(SettingsPanel panel)
{
    if (std::optional<std::filesystem::path> application = settings.find(panel)) {
        if (launcher.launch(*application)) {
            return true;
        }
    } else {
        logger.notice("This desktop has no settings application Lumeno knows; opening the setup help instead.");
    }
    return opener.open(setupHelp);
}

std::optional<std::string> DesktopWorkspace::urlForApplication(const std::string& bundleIdentifier)
{
    std::optional<std::filesystem::path> application = bundleIdentifier == settingsApplicationIdentifier
                                                           ? settings.find(SettingsPanel::systemSettings)
                                                           : settings.findById(bundleIdentifier + ".desktop");
    if (!application) {
        return std::nullopt;
    }
    return application->string();
}

void DesktopWorkspace::openApplication(const std::string& location)
{
    // Locations come from urlForApplication (and the login item's settings): desktop files.
    launcher.launch(location);
}

void DesktopWorkspace::revealInFileManager(const std::string& path)
{
    revealer.reveal(path);
}

} // namespace lumeno::platform
