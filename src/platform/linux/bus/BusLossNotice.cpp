/*
 * Listens for the local Disconnected signal of a connection and turns its first arrival into one
 * error line and one busLost() signal.
 */
#include "platform/linux/bus/BusLossNotice.h"

namespace lumeno::platform {

namespace {

const QString localPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString localInterface = QStringLiteral("org.freedesktop.DBus.Local");

} // namespace

BusLossNotice::BusLossNotice(QDBusConnection bus, std::string busName, std::string consequence, Logger logger)
    : busName(std::move(busName)), consequence(std::move(consequence)), logger(std::move(logger))
{
    if (bus.isConnected()) {
        bus.connect(QString(), localPath, localInterface, QStringLiteral("Disconnected"), this, SLOT(disconnected()));
    }
}

void BusLossNotice::disconnected()
{
    if (hasLost) {
        return;
    }
    // Set before the signal goes out, so a slot on busLost() already sees lost() as true.
    hasLost = true;
    logger.error("Lost the " + busName + " bus; " + consequence);
    emit busLost();
}

} // namespace lumeno::platform
