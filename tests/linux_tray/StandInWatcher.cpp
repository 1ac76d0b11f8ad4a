/*
 * Takes the tray watcher's well-known name on the given connection and records each registration
 * it accepts together with the caller's bus name.
 */
#include "StandInWatcher.h"

#include <QDBusError>
#include <QDBusMessage>

namespace lumeno::testing {

namespace {

const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

StandInWatcher::StandInWatcher(QDBusConnection connection) : connection(std::move(connection))
{
    // The object is exported before the name is taken, so that a client that reacts to the name
    // finds the slots in place.
    this->connection.registerObject(watcherPath, this, QDBusConnection::ExportAllSlots);
    ownsName = this->connection.registerService(watcherName);
}

StandInWatcher::~StandInWatcher()
{
    connection.unregisterService(watcherName);
    connection.unregisterObject(watcherPath);
}

void StandInWatcher::RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
{
    if (refusing) {
        connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not today")));
        return;
    }
    // The message supplies the sender, because the argument is whatever the item chose to pass.
    registered.append({message.service(), service});
}

void StandInWatcher::announceUnregistered(const QString& item)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(watcherPath, watcherName, QStringLiteral("StatusNotifierItemUnregistered"));
    signal << item;
    connection.send(signal);
}

void StandInWatcher::RegisterStatusNotifierHost(const QString&)
{
}

} // namespace lumeno::testing
