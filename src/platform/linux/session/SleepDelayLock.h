#pragma once

#include "displayservices/FileDescriptor.h"
#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>

#include <cstdint>

class QDBusPendingCallWatcher;

namespace lumeno::platform {

// A logind "delay" inhibitor for sleep: while it is held, logind waits (up to
// its InhibitDelayMaxSec) for Lumeno before the machine sleeps, so that the
// will-sleep handling runs while the displays are still there. The lock is
// the file descriptor logind hands out; closing it lets the sleep go on.
class SleepDelayLock final : public QObject {
public:
    SleepDelayLock(QDBusConnection systemBus, Logger logger);

    // Asks logind for the lock unless it is held or already asked for.
    void take();
    // Lets go of the lock now; an answer still on its way is dropped.
    void release();
    bool isHeld() const { return static_cast<bool>(lock); }

private:
    void receive(std::uint64_t request, QDBusPendingCallWatcher* watcher);

    QDBusConnection bus;
    Logger logger;
    displayservices::FileDescriptor lock;
    // Each take() is numbered, so that an answer to a request that release()
    // gave up on is closed instead of kept.
    std::uint64_t requested = 0;
    bool waiting = false;
};

} // namespace lumeno::platform
