#include "platform/linux/session/ScreenSaverWatcher.h"

#include "platform/linux/bus/SessionConnection.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <array>
#include <memory>

namespace lumeno::platform {

namespace {

struct ScreenSaver {
    const char* service;
    const char* path;
};

// The freedesktop name (KDE Plasma, Xfce and others) and GNOME Shell's own:
// GNOME's freedesktop name only inhibits and never announces the screen
// saver ending. Both interfaces name themselves after their service.
// Some screen savers publish the object under a second path as well;
// listening on one of them keeps a wake from arriving twice.
constexpr std::array screenSavers{
    ScreenSaver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    ScreenSaver{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
};

} // namespace

ScreenSaverWatcher::ScreenSaverWatcher(QDBusConnection sessionBus, Logger logger)
    : bus(std::move(sessionBus)), logger(std::move(logger))
{
    if (!bus.isConnected()) {
        this->logger.error("No session bus: the screens waking from the screen saver go unnoticed.");
        return;
    }
    listen();
}

void ScreenSaverWatcher::follow(const SessionConnection& session)
{
    session.follow(*this, [this](QDBusConnection fresh) {
        // The old daemon ended the old subscriptions.
        bus = std::move(fresh);
        listen();
    });
}

void ScreenSaverWatcher::listen()
{
    for (const ScreenSaver& screenSaver : screenSavers) {
        const QString service = QString::fromLatin1(screenSaver.service);
        if (!bus.connect(service, QString::fromLatin1(screenSaver.path), service, QStringLiteral("ActiveChanged"),
                         this, SLOT(activeChanged(bool)))) {
            logger.error("Could not listen to " + service.toStdString() + "; the screens waking from it go unnoticed.");
        }
    }
    checkPresence();
}

void ScreenSaverWatcher::checkPresence()
{
    // Counts the screen savers still to answer; the last answer tells.
    auto unanswered = std::make_shared<std::size_t>(screenSavers.size());
    auto anyPresent = std::make_shared<bool>(false);
    for (const ScreenSaver& screenSaver : screenSavers) {
        auto* watcher = new QDBusPendingCallWatcher(
            bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), QString::fromLatin1(screenSaver.service)),
            this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, unanswered, anyPresent](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    QDBusPendingReply<bool> reply = *finished;
                    *anyPresent = *anyPresent || reply.isError() || reply.value();
                    if (--*unanswered == 0 && !*anyPresent) {
                        // Not an error: many desktops have none. One that starts later is heard all the same.
                        logger.notice("No screen saver on the session bus; only sleep, session and display "
                                      "changes synchronize the displays.");
                    }
                });
    }
}

void ScreenSaverWatcher::activeChanged(bool active)
{
    if (!active) {
        emit screensDidWake();
    }
}

} // namespace lumeno::platform
