#include "platform/linux/session/SleepWatcher.h"

#include "platform/linux/session/LogindNames.h"

namespace lumeno::platform {

SleepWatcher::SleepWatcher(QDBusConnection systemBus, Logger logger)
    : bus(std::move(systemBus)), logger(logger), delayLock(bus, logger),
      logindWatcher(QString::fromUtf8(logind::service), bus, QDBusServiceWatcher::WatchForRegistration)
{
    if (!bus.isConnected()) {
        // The only line about the missing bus: nothing else reports it.
        this->logger.error("No system bus: sleep and wake go unnoticed, so displays are synchronized only on other "
                           "changes, and backlights that only logind may set stay as they are.");
        return;
    }
    const bool subscribed = bus.connect(QString::fromUtf8(logind::service), QString::fromUtf8(logind::managerPath),
                                        QString::fromUtf8(logind::managerInterface),
                                        QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (!subscribed) {
        this->logger.error("Could not listen to logind's sleep announcements; sleep and wake go unnoticed.");
        return;
    }
    // A logind that starts (or restarts) after Lumeno knows no lock of ours:
    // the one we may hold belonged to the logind that is gone.
    connect(&logindWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        delayLock.release();
        if (!asleep) {
            delayLock.take();
        }
    });
    delayLock.take();
}

void SleepWatcher::prepareForSleep(bool start)
{
    if (start) {
        asleep = true;
        emit willSleep();
        delayLock.release();
    } else {
        asleep = false;
        delayLock.take();
        emit didWake();
    }
}

} // namespace lumeno::platform
