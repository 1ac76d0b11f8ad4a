#include "platform/linux/tray/StatusNotifierObject.h"

#include "StatusNotifierItemAdaptor.h"

#include <QMetaObject>

namespace lumeno::platform {

StatusNotifierObject::StatusNotifierObject(QDBusConnection connection, QString path, StatusNotifierIdentity identity,
                                           Logger logger)
    : objectPath(std::move(path)),
      identity(std::move(identity)),
      logger(std::move(logger)),
      adaptor(std::make_unique<StatusNotifierItemAdaptor>(this))
{
    registerStatusNotifierTypes();
    registration = std::make_unique<DBusObjectRegistration>(std::move(connection), objectPath, *this);
    if (!registration->registered()) {
        this->logger.error("The status item could not be exported at " + objectPath.toStdString() +
                           "; panels will not show it.");
    }
}

StatusNotifierObject::~StatusNotifierObject() = default;

void StatusNotifierObject::setAppearance(const StatusItemAppearance& appearance)
{
    const StatusItemAppearance before = std::exchange(shown, appearance);
    // Hosts read the new values when they hear a signal, so every value is
    // in place before the first signal goes out.
    if (before.title != shown.title) {
        Q_EMIT NewTitle();
    }
    if (before.iconName != shown.iconName || before.iconPixmaps != shown.iconPixmaps) {
        Q_EMIT NewIcon();
    }
    if (!(before.toolTip == shown.toolTip)) {
        Q_EMIT NewToolTip();
    }
    if (before.status != shown.status) {
        Q_EMIT NewStatus(shown.status);
    }
    if (before.label != shown.label) {
        Q_EMIT XAyatanaNewLabel(shown.label, shown.labelGuide);
    }
}

void StatusNotifierObject::Activate(int x, int y)
{
    requestMenu(x, y);
}

void StatusNotifierObject::ContextMenu(int x, int y)
{
    requestMenu(x, y);
}

void StatusNotifierObject::requestMenu(int x, int y)
{
    // Not inside the call: showing a menu runs an event loop of its own.
    QMetaObject::invokeMethod(
        this, [this, x, y] { onMenuRequested(x, y); }, Qt::QueuedConnection);
}

} // namespace lumeno::platform
