/*
 * Finds this process's login session in logind and signals when that session becomes active again.
 * The work is a chain of asynchronous calls: look up the session's object path, subscribe to its
 * property changes, then read its Active property once. Both the read and the announced changes
 * end in learn, which keeps the last known state and alone decides whether to emit.
 */
#include "platform/linux/session/SessionActivityWatcher.h"

#include "platform/linux/session/LogindNames.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <utility>

namespace lumeno::platform {

namespace {

const QString activeProperty = QStringLiteral("Active");

} // namespace

SessionActivityWatcher::SessionActivityWatcher(QDBusConnection systemBus, Logger logger, QString sessionId,
                                               unsigned processId)
    : bus(std::move(systemBus)), logger(std::move(logger)), sessionId(std::move(sessionId)), processId(processId)
{
    if (!bus.isConnected()) {
        return; // the sleep watcher has said it: one line for the missing system bus is enough
    }
    // Needs this->, since the parameter of the same name has already been moved from.
    if (this->sessionId.isEmpty()) {
        lookUpByProcess();
    } else {
        lookUpBySessionId();
    }
}

// A failure here is not final: passing false lets found try again by process id.
void SessionActivityWatcher::lookUpBySessionId()
{
    QDBusMessage call = QDBusMessage::createMethodCall(logind::service, logind::managerPath, logind::managerInterface,
                                                       QStringLiteral("GetSession"));
    call << sessionId;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) { found(finished, false); });
}

// Passes true, so that a failure ends the search instead of starting this lookup again.
void SessionActivityWatcher::lookUpByProcess()
{
    QDBusMessage call = QDBusMessage::createMethodCall(logind::service, logind::managerPath, logind::managerInterface,
                                                       QStringLiteral("GetSessionByPID"));
    // Must stay unsigned: GetSessionByPID takes a D-Bus uint32, and a signed int would be sent as
    // another type.
    call << processId;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) { found(finished, true); });
}

// Takes the answer of either lookup.
void SessionActivityWatcher::found(QDBusPendingCallWatcher* watcher, bool lastTry)
{
    watcher->deleteLater();
    QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
        if (!lastTry) {
            lookUpByProcess(); // a stale $XDG_SESSION_ID, e.g. inherited from another session
            return;
        }
        logger.error("Could not find this login session in logind (" + reply.error().message().toStdString() +
                     "); switching back to this session does not synchronize the displays.");
        return;
    }
    // Kept as a member because readActive needs it again whenever logind invalidates the property.
    path = reply.value().path();
    // Subscribing comes before reading: a change between a read and a later subscription would be
    // lost.
    const bool subscribed = bus.connect(
        QString::fromUtf8(logind::service), path, QString::fromUtf8(logind::propertiesInterface),
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    if (!subscribed) {
        logger.error("Could not listen to logind's session changes; switching back to this session does not "
                     "synchronize the displays.");
        return;
    }
    readActive();
}

void SessionActivityWatcher::readActive()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(logind::service, path, logind::propertiesInterface, QStringLiteral("Get"));
    call << QString::fromUtf8(logind::sessionInterface) << activeProperty;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *finished;
        // A failed read leaves the state as it was. If it is still unknown, an announced change to
        // active is signalled all the same.
        if (!reply.isError()) {
            learn(reply.value().variant().toBool(), false);
        }
    });
}

void SessionActivityWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                               const QStringList& invalidated)
{
    // PropertiesChanged covers every interface of the object, so those other than the session's
    // are left out here.
    if (interface != QLatin1String(logind::sessionInterface)) {
        return;
    }
    if (auto value = changed.constFind(activeProperty); value != changed.constEnd()) {
        learn(value->toBool(), true);
    } else if (invalidated.contains(activeProperty)) {
        // An invalidated property comes without its new value, so it has to be asked for. The
        // answer counts as a change only if an earlier value is known.
        readActive();
    }
}

// Stores the new state first and then compares it with the one before, so repeated reports of
// active emit once.
void SessionActivityWatcher::learn(bool nowActive, bool announced)
{
    // The first value read is where we start, not a change; a change that
    // logind announces before that read has answered is one.
    const std::optional<bool> previous = std::exchange(active, nowActive);
    // A first read of true stays silent; false and then true emits. If an announced true arrives
    // before the first read, it emits, and the read that follows finds true already known and
    // stays silent.
    if (nowActive && previous != true && (announced || previous.has_value())) {
        emit didBecomeActive();
    }
}

} // namespace lumeno::platform
