#pragma once

#include "platform/Logging.h"
#include "platform/linux/session/SleepDelayLock.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>

namespace lumeno::platform {

// Sleep and wake as logind announces them (PrepareForSleep). Holds a delay
// lock while the machine is awake, so that onWillSleep runs before the
// machine goes down; the lock is let go once onWillSleep has returned and
// taken again on wake. Only logind itself is listened to: the bus delivers
// the signal only from the current owner of logind's name.
class SleepWatcher final : public QObject {
    Q_OBJECT

public:
    SleepWatcher(QDBusConnection systemBus, Logger logger);

    std::function<void()> onWillSleep = [] {};
    std::function<void()> onDidWake = [] {};

    bool holdsDelayLock() const { return delayLock.isHeld(); }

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
