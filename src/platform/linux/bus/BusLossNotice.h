#pragma once

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QObject>

#include <string>

namespace lumeno::platform {

// Says in the log, once, that a bus went away under a running Lumeno (its
// daemon ended or crashed), and what stops working with it; without this
// the loss is silent. libdbus reports it as the Disconnected signal of its
// local interface, which never travels over the bus.
class BusLossNotice final : public QObject {
    Q_OBJECT

public:
    // `consequence` completes "Lost the … bus; …".
    BusLossNotice(QDBusConnection bus, std::string busName, std::string consequence, Logger logger);

    bool lost() const { return hasLost; }

signals:
    // Once, after the line is in the log.
    void busLost();

private slots:
    void disconnected();

private:
    std::string busName;
    std::string consequence;
    Logger logger;
    bool hasLost = false;
};

} // namespace lumeno::platform
