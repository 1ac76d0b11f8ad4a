/*
 * Asks logind for a sleep inhibitor without blocking and keeps the descriptor that arrives. take()
 * sends the request, receive() stores the answer, and release() both closes a held lock and
 * outdates a pending request; the request number and `waiting` tie the three together.
 */
#include "platform/linux/session/SleepDelayLock.h"

#include "platform/linux/session/LogindNames.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>

#include <string>

namespace lumeno::platform {

namespace {

constexpr const char* inhibitWhat = "sleep";
constexpr const char* inhibitWho = "Lumeno";
constexpr const char* inhibitWhy = "Lumeno stops the brightness keys and pending brightness changes before sleep";
constexpr const char* inhibitMode = "delay";

} // namespace

SleepDelayLock::SleepDelayLock(QDBusConnection systemBus, Logger logger)
    : bus(std::move(systemBus)), logger(std::move(logger))
{
}

void SleepDelayLock::take()
{
    // Without a bus connection nothing is recorded, so a later call starts afresh.
    if (lock || waiting || !bus.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(logind::service, logind::managerPath, logind::managerInterface,
                                                       QStringLiteral("Inhibit"));
    call << QString::fromUtf8(inhibitWhat) << QString::fromUtf8(inhibitWho) << QString::fromUtf8(inhibitWhy)
         << QString::fromUtf8(inhibitMode);
    waiting = true;
    // With take() as 1, release() moving the count to 2 and a second take() as 3, the answer to 1
    // no longer matches and is dropped, leaving `waiting` set for 3.
    const std::uint64_t request = ++requested;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* finished) { receive(request, finished); });
}

void SleepDelayLock::release()
{
    ++requested;
    waiting = false;
    lock.reset();
}

void SleepDelayLock::receive(std::uint64_t request, QDBusPendingCallWatcher* watcher)
{
    // Deleted later, not here, because this runs inside the watcher's own finished signal.
    watcher->deleteLater();
    QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
    if (request != requested) {
        return; // released meanwhile; the reply's own copy of the descriptor closes with it
    }
    // Cleared before the error checks, so after a failed answer a later take() can ask again;
    // nothing here retries by itself.
    waiting = false;
    if (reply.isError()) {
        logger.error("No sleep delay lock from logind (" + reply.error().message().toStdString() +
                     "); displays may sleep before Lumeno has stopped the brightness keys.");
        return;
    }
    const int received = reply.value().fileDescriptor();
    // A copy of our own: the reply's copy closes when the reply goes away.
    const int owned = received >= 0 ? ::fcntl(received, F_DUPFD_CLOEXEC, 0) : -1;
    if (owned < 0) {
        logger.error("logind answered the sleep delay lock without a usable file descriptor.");
        return;
    }
    lock = displayservices::FileDescriptor(owned);
}

} // namespace lumeno::platform
