#pragma once

#include "platform/Logging.h"
#include "platform/linux/session/SleepDelayLock.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>


namespace lumeno::platform {

// Sleep and wake as logind announces them (PrepareForSleep). Holds a delay
// lock while the machine is awake, so that whoever hears willSleep is done
// before the machine goes down (connected directly, on the main thread); the
// lock is let go once willSleep has been delivered and taken again on wake. Only logind itself is listened to: the bus delivers
// the signal only from the current owner of logind's name.
class SleepWatcher final : public QObject {
    Q_OBJECT

public:
    SleepWatcher(QDBusConnection systemBus, Logger logger);

    bool holdsDelayLock() const { return delayLock.isHeld(); }

signals:
    void willSleep();
    void didWake();

private slots:
    void prepareForSleep(bool start);

private:
    QDBusConnection bus;
    Logger logger;
    SleepDelayLock delayLock;
    QDBusServiceWatcher logindWatcher;
    bool asleep = false;
};

} // namespace lumeno::platform
