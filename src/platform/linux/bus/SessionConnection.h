#pragma once

#include "platform/Logging.h"
#include "platform/linux/bus/BusAddressWatch.h"
#include "platform/linux/bus/BusLossNotice.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace lumeno::platform {

// Lumeno's connection to the session bus, the one every facility uses now.
// When the session's dbus-daemon goes away under a running Lumeno (it
// crashed, or was restarted), it says so once, waits for a bus to answer at
// the same address, connects anew and tells the facilities, which move their
// names, objects and subscriptions over. Qt's shared session connection can
// never connect again, so each connection has a name of its own.
class SessionConnection final : public QObject {
    Q_OBJECT

public:
    // Connects to the bus at `address`; an empty address is the session bus
    // as libdbus finds it, which cannot be watched for coming back.
    SessionConnection(QString address, Logger logger);
    ~SessionConnection() override;
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;

    // Disconnected without a bus (at the start, or while it is away).
    QDBusConnection current() const { return connection; }

    // Runs `moveTo` with each new connection for as long as `receiver` lives.
    void follow(const QObject& receiver, std::function<void(QDBusConnection)> moveTo) const;

    // Where the session bus is: DBUS_SESSION_BUS_ADDRESS, else the user's
    // bus socket in XDG_RUNTIME_DIR; empty when neither is there.
    static QString addressFromEnvironment();

    // `address` without the bus's identity (guid=…): a bus started anew at
    // the same place is another bus, and libdbus refuses one whose guid
    // differs from the address's.
    static QString withoutGuid(const QString& address);

signals:
    // After the old connection is gone and a new one answers.
    void changed();

private:
    void watchForLoss();
    void lost();
    bool reconnect();
    QString nextName();

    QString address;
    Logger logger;
    int connectionsMade = 0;
    QString connectionName;
    QDBusConnection connection;
    std::unique_ptr<BusLossNotice> lossNotice;
    BusAddressWatch comeback;
};

} // namespace lumeno::platform
