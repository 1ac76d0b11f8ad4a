#include "platform/linux/session/ScreenSaverWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lumeno::platform {

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

ScreenSaverWatcher::ScreenSaverWatcher(QDBusConnection sessionBus, Logger logger)
    : bus(std::move(sessionBus)), logger(std::move(logger))
{
    if (!bus.isConnected()) {
        this->logger.error("No session bus: the screens waking from the screen saver go unnoticed.");
        return;
    }
    // Some screen savers publish the object under a second path as well;
    // listening on one of them keeps a wake from arriving twice.
    const bool subscribed =
        bus.connect(screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                    QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                    SLOT(activeChanged(bool)));
    if (!subscribed) {
        this->logger.error("Could not listen to the screen saver; the screens waking from it go unnoticed.");
        return;
    }
    checkPresence();
}

void ScreenSaverWatcher::checkPresence()
{
    auto* watcher = new QDBusPendingCallWatcher(bus.interface()->asyncCall(QStringLiteral("NameHasOwner"),
                                                                           screenSaverService),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<bool> reply = *finished;
        if (!reply.isError() && !reply.value()) {
            // Not an error: many desktops have none. One that starts later is heard all the same.
            logger.notice("No screen saver on the session bus; only sleep, session and display changes "
                          "synchronize the displays.");
        }
    });
}

void ScreenSaverWatcher::activeChanged(bool active)
{
    if (!active) {
        onScreensDidWake();
    }
}

} // namespace lumeno::platform
