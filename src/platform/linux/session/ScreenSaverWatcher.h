#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>


namespace lumeno::platform {

class SessionConnection;

// The screens coming back from the screen saver or lock screen, from
// ActiveChanged of org.freedesktop.ScreenSaver or of GNOME Shell's
// org.gnome.ScreenSaver on the session bus. Monitors may have been powered
// down meanwhile and forgotten their brightness.
class ScreenSaverWatcher final : public QObject {
    Q_OBJECT

public:
    ScreenSaverWatcher(QDBusConnection sessionBus, Logger logger);

    // Listens again on each new connection of `session`.
    void follow(const SessionConnection& session);

signals:
    void screensDidWake();

private slots:
    void activeChanged(bool active);

private:
    void listen();
    void checkPresence();

    QDBusConnection bus;
    Logger logger;
};

} // namespace lumeno::platform
