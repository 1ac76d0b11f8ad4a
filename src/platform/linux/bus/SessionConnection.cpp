/*
 * Keeps one named session bus connection and replaces it once a lost bus answers again. The loss
 * notice on the current connection leads to lost(), which starts the address watch if an address
 * was given; the watch runs reconnect(), which swaps in a new connection and emits changed() so
 * that followers can move over. The connection, its name and its loss notice belong together and
 * are replaced together. The old name is closed only after changed() has been emitted.
 */
#include "platform/linux/bus/SessionConnection.h"

#include <QFileInfo>

namespace lumeno::platform {

namespace {

constexpr QLatin1StringView namePrefix("lumeno-session");

} // namespace

// The initialisers run in the order the header declares the members: nextName() needs
// connectionsMade already at 0, and the connection needs both the address and the name.
SessionConnection::SessionConnection(QString address, Logger logger)
    : address(std::move(address)),
      logger(std::move(logger)),
      connectionName(nextName()),
      connection(this->address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)
                                          : QDBusConnection::connectToBus(this->address, connectionName)),
      comeback(this->address, [this] { return reconnect(); })
{
    watchForLoss();
}

SessionConnection::~SessionConnection()
{
    // The watch stops first so that it starts no reconnect() during teardown. The notice and this
    // object's handle are let go before the name is closed, since Qt keeps a connection open while
    // a QDBusConnection still refers to it.
    comeback.stop();
    lossNotice.reset();
    connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(connectionName);
}

void SessionConnection::follow(const QObject& receiver, std::function<void(QDBusConnection)> moveTo) const
{
    // `moveTo` is not run for the present connection, only after later changes, and it gets the
    // connection as it stands when it runs.
    connect(this, &SessionConnection::changed, &receiver,
            [this, moveTo = std::move(moveTo)] { moveTo(connection); });
}

QString SessionConnection::addressFromEnvironment()
{
    if (const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); !given.isEmpty()) {
        return given;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR set to /run/user/1000 this gives "unix:path=/run/user/1000/bus". An
    // unset variable is ruled out, as it would make the test look at "/bus".
    if (const QString socket = runtime + QStringLiteral("/bus"); !runtime.isEmpty() && QFileInfo::exists(socket)) {
        return QStringLiteral("unix:path=") + socket;
    }
    return {};
}

QString SessionConnection::withoutGuid(const QString& address)
{
    QStringList entries = address.split(QLatin1Char(';'));
    // "unix:path=/tmp/bus,guid=12ab" becomes "unix:path=/tmp/bus". In an entry without a colon,
    // indexOf() gives -1, so the whole entry is treated as pairs and no prefix is put back.
    for (QString& entry : entries) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        QStringList pairs = entry.mid(colon + 1).split(QLatin1Char(','));
        pairs.removeIf([](const QString& pair) { return pair.startsWith(QLatin1String("guid=")); });
        entry = entry.left(colon + 1) + pairs.join(QLatin1Char(','));
    }
    return entries.join(QLatin1Char(';'));
}

void SessionConnection::watchForLoss()
{
    if (!connection.isConnected()) {
        return;
    }
    lossNotice = std::make_unique<BusLossNotice>(
        connection, "session",
        address.isEmpty() ? "the tray icon, `lumeno step` and the check for a running Lumeno stop working until "
                            "Lumeno is started again."
                          : "the tray icon, `lumeno step` and the check for a running Lumeno stop working until "
                            "a session bus answers at " + address.toStdString() + " again.",
        logger);
    connect(lossNotice.get(), &BusLossNotice::busLost, this, &SessionConnection::lost,
            // Not inside the notice's own slot: reconnecting replaces the notice.
            Qt::QueuedConnection);
}

void SessionConnection::lost()
{
    if (!address.isEmpty()) {
        comeback.start();
    }
}

bool SessionConnection::reconnect()
{
    const QString name = nextName();
    QDBusConnection fresh = QDBusConnection::connectToBus(withoutGuid(address), name);
    if (!fresh.isConnected()) {
        // A failed attempt gives its name back and leaves the current members as they were; the
        // next attempt takes a higher number.
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    const QString oldName = connectionName;
    // Both members change before changed() goes out, because follow() hands over `connection` as
    // it is at that moment.
    connectionName = name;
    connection = fresh;
    // The facilities let go of the old connection while moving; its objects
    // and subscriptions go with its last handle.
    lossNotice.reset();
    watchForLoss();
    logger.notice("Reconnected to the session bus.");
    emit changed();
    QDBusConnection::disconnectFromBus(oldName);
    return true;
}

QString SessionConnection::nextName()
{
    // The first call gives "lumeno-session". The counter is raised before it is read again, so the
    // second call gives "lumeno-session-2".
    return connectionsMade++ == 0 ? QString(namePrefix) : QString(namePrefix) + QLatin1Char('-') + QString::number(connectionsMade);
}

} // namespace lumeno::platform
