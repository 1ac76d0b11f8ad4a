#pragma once

#include "platform/LevelIndicator.h"
#include "platform/Logging.h"
#include "platform/linux/osd/LevelNotification.h"
#include "platform/linux/osd/PlasmaOsd.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumeno::platform {

class KeyFileUserDefaults;
class Localization;
class SessionConnection;

// The level on screen, the way the running desktop shows its own: KDE
// Plasma's on-screen display where plasmashell runs, else a bubble of a
// notification server known to draw a level (xfce4-notifyd, dunst, mako),
// else nothing: a server that would show a plain text bubble on every press
// (GNOME Shell's, among others) is left alone.
//
// Which one is asked once, on the first step, and again only after one of
// them appears or goes; nothing runs between key presses.
class OnScreenLevel final : public LevelIndicator {
public:
    // Off when the preferences say false; on while they say nothing.
    static constexpr std::string_view preferenceKey = "showLevelOnScreen";

    struct Names {
        // The notification's application name and desktop entry.
        QString applicationName;
        QString desktopEntry;
    };

    // `preferences` and `localization` must outlive this.
    OnScreenLevel(QDBusConnection sessionBus, const KeyFileUserDefaults& preferences,
                  const Localization& localization, const Names& names, Logger logger);

    void showLevel(float level, const std::string& text) override;

    // Finds the route to the screen anew on each new connection of `session`.
    void follow(const SessionConnection& session);
    void hideLevel() override;

    // The notification server's number for the bubble up now; 0 while there
    // is none (also while Plasma shows the level).
    std::uint32_t bubble() const { return notification.bubble(); }

    // Whether a notification server of this name (its GetServerInformation
    // name) draws the "value" hint as a level.
    static bool drawsLevel(const QString& serverName);

private:
    enum class Route { unknown, finding, plasma, notification, none };

    void find();
    void foundPlasma(bool running, int inGeneration);
    void foundNotificationServer(const std::optional<QString>& serverName, int inGeneration);
    void routeChanged();
    void scheduleDelivery();
    void deliver();

    QDBusConnection bus;
    const KeyFileUserDefaults& preferences;
    const Localization& localization;
    Logger logger;
    PlasmaOsd plasma;
    LevelNotification notification;
    QDBusServiceWatcher watcher;
    Route route = Route::unknown;
    int generation = 0;
    // The latest level asked for while the route is being found.
    std::optional<LevelNotification::Content> waiting;
    bool deliveryScheduled = false;
};

} // namespace lumeno::platform
