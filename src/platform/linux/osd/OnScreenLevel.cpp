/*
 * Shows the brightness level through KDE Plasma's on-screen display or, failing that, a
 * notification server known to draw levels. showLevel() stores the newest level in `waiting`,
 * starts the search for a route if none is known, and queues a delivery; deliver() hands the level
 * over once the route is settled. The search runs in asynchronous steps, Plasma first, and its
 * result is kept until a watched service changes its owner or the bus is replaced. Both raise the
 * generation, which makes answers from an earlier search void.
 */
#include "platform/linux/osd/OnScreenLevel.h"

#include "platform/Localization.h"
#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <cmath>

namespace lumeno::platform {

namespace {

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");

// Servers that draw the "value" hint as a bar, by the name they answer
// GetServerInformation with. xfce4-notifyd and dunst were seen drawing it;
// mako documents it.
constexpr std::array<QLatin1StringView, 3> levelDrawingServers{
    QLatin1StringView("Xfce Notify Daemon"),
    QLatin1StringView("dunst"),
    QLatin1StringView("mako"),
};

// Whole percent, ties to even like the text beside the icon.
int wholePercent(float level)
{
    // With the default rounding mode 0.125 gives 12 and 0.375 gives 38; levels outside 0 to 1 are
    // clamped first, so 1.2 gives 100.
    const double percent = std::nearbyint(static_cast<double>(std::clamp(level, 0.0f, 1.0f)) * 100.0);
    return static_cast<int>(percent);
}

} // namespace

OnScreenLevel::OnScreenLevel(QDBusConnection sessionBus, const KeyFileUserDefaults& preferences,
                             const Localization& localization, const Names& names, Logger logger)
    : bus(sessionBus), preferences(preferences), localization(localization), logger(logger), plasma(sessionBus, logger),
      notification(sessionBus, names.applicationName, names.desktopEntry, logger),
      watcher(PlasmaOsd::service, sessionBus, QDBusServiceWatcher::WatchForOwnerChange)
{
    // The watcher already has Plasma's service from its constructor. A change of owner on either
    // name, be it a start, an exit or a replacement, makes the route unknown again.
    watcher.addWatchedService(notificationService);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged, &watcher, [this] { routeChanged(); });
}

bool OnScreenLevel::drawsLevel(const QString& serverName)
{
    // The comparison is exact and case-sensitive, so a server that answers with another spelling
    // counts as drawing no level.
    return std::find(levelDrawingServers.begin(), levelDrawingServers.end(), serverName) != levelDrawingServers.end();
}

void OnScreenLevel::showLevel(float level, const std::string& text)
{
    // A preference that was never stored counts as on.
    if (!preferences.storedBool(std::string(preferenceKey)).value_or(true) || !bus.isConnected()) {
        return;
    }
    // Overwrites a level not delivered yet, so only the newest one is shown.
    waiting = LevelNotification::Content{wholePercent(level),
                                         QString::fromStdString(localization.localized("Brightness")),
                                         QString::fromStdString(text)};
    // While a search is under way the route is `finding`, so a run of steps starts one search, not
    // one for each step.
    if (route == Route::unknown) {
        find();
    }
    scheduleDelivery();
}

void OnScreenLevel::scheduleDelivery()
{
    if (deliveryScheduled) {
        return;
    }
    deliveryScheduled = true;
    // Once the program's turn is over: a step reports its value and then
    // shows it, and the desktop should hear of the level once.
    QMetaObject::invokeMethod(
        &watcher,
        [this] {
            // Cleared first, so that a level shown from here on can queue a delivery again.
            deliveryScheduled = false;
            deliver();
        },
        Qt::QueuedConnection);
}

void OnScreenLevel::hideLevel()
{
    // Also stops a level that is still waiting for its route; the search itself goes on, and its
    // result serves the next level.
    waiting.reset();
    // Plasma's pop-up goes by itself; a bubble would stay until it expires.
    notification.close();
}

void OnScreenLevel::deliver()
{
    if (!waiting) {
        return;
    }
    switch (route) {
    case Route::unknown:
    case Route::finding:
        // `waiting` is kept here, and the end of the search calls deliver() again.
        return; // delivered once the route is known
    case Route::plasma:
        plasma.showBrightness(waiting->percent);
        break;
    case Route::notification:
        notification.show(*waiting);
        break;
    case Route::none:
        break;
    }
    // Dropped on the `none` route too, so an old level does not pop up when a server appears
    // later. A delivery still queued then finds nothing to do.
    waiting.reset();
}

void OnScreenLevel::find()
{
    route = Route::finding;
    auto* call = new QDBusPendingCallWatcher(
        bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), QString(PlasmaOsd::service)), &watcher);
    QObject::connect(call, &QDBusPendingCallWatcher::finished, &watcher,
                     [this, inGeneration = generation](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusPendingReply<bool> reply = *done;
                         // A failed call counts as Plasma not running, and the search goes on to
                         // the notification server.
                         foundPlasma(!reply.isError() && reply.value(), inGeneration);
                     });
}

void OnScreenLevel::foundPlasma(bool running, int inGeneration)
{
    if (inGeneration != generation) {
        return;
    }
    if (running) {
        route = Route::plasma;
        logger.notice("The level shows on screen through KDE Plasma's on-screen display.");
        deliver();
        return;
    }
    // Starts a server that D-Bus can activate, as any notification would.
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(notificationService, QStringLiteral("/org/freedesktop/Notifications"),
                                       notificationService, QStringLiteral("GetServerInformation"));
    // If this call starts the server, its name gains an owner, and routeChanged() voids this
    // search. With a level still waiting a second search begins, which finds the server already
    // running.
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ask), &watcher);
    QObject::connect(call, &QDBusPendingCallWatcher::finished, &watcher,
                     [this, inGeneration](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusPendingReply<QString, QString, QString, QString> reply = *done;
                         foundNotificationServer(reply.isError() ? std::nullopt : std::optional(reply.argumentAt<0>()),
                                                 inGeneration);
                     });
}

void OnScreenLevel::foundNotificationServer(const std::optional<QString>& serverName, int inGeneration)
{
    if (inGeneration != generation) {
        return;
    }
    if (!serverName) {
        // Stays so until routeChanged(): later levels are dropped without asking the server again.
        route = Route::none;
        logger.notice("No on-screen display and no notification server: the level is not shown on screen.");
    } else if (drawsLevel(*serverName)) {
        route = Route::notification;
        logger.notice("The level shows on screen in a bubble of " + serverName->toStdString() + ".");
    } else {
        route = Route::none;
        logger.notice("The notification server " + serverName->toStdString() +
                      " draws no level: the level is not shown on screen.");
    }
    deliver();
}

void OnScreenLevel::follow(const SessionConnection& session)
{
    session.follow(watcher, [this](QDBusConnection fresh) {
        // Each user of the bus gets the new connection before routeChanged(), because that may
        // start a search over `bus` at once.
        bus = fresh;
        plasma.useBus(fresh);
        notification.useBus(fresh);
        watcher.setConnection(fresh);
        routeChanged();
    });
}

void OnScreenLevel::routeChanged()
{
    // Raised before a new search starts, so that find() captures the new number and only its
    // answers are accepted.
    ++generation;
    route = Route::unknown;
    // Needed for a server replaced on the same bus, where useBus() is not called.
    notification.forget();
    // A level still waiting for the route goes to the newcomer.
    if (waiting) {
        find();
    }
}

} // namespace lumeno::platform
