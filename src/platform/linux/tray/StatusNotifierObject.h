#pragma once

#include "platform/linux/tray/DBusObjectRegistration.h"
#include "platform/linux/tray/StatusItemAppearance.h"
#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <memory>

namespace lumeno::platform {

// What the item shows, whatever its appearance.
struct StatusNotifierIdentity {
    QString id;
    QString category;
    // Folder added to the host's icon search path, so that it finds our icons.
    QString iconThemePath;
    // Object path of the item's menu (com.canonical.dbusmenu) on the same
    // connection.
    QString menuPath;
    // What a host shows while the item asks for attention, by name and as
    // pixels.
    QString attentionIconName;
    QList<StatusNotifierPixmap> attentionIconPixmaps;
};

// The status item as panels see it: an org.kde.StatusNotifierItem object.
// Hosts read its properties and are told with the New… signals when they
// change, and only then.
class StatusNotifierObject final : public QDBusVirtualObject {
    Q_OBJECT

public:
    StatusNotifierObject(QDBusConnection connection, QString path, StatusNotifierIdentity identity, Logger logger);
    ~StatusNotifierObject() override;
    StatusNotifierObject(const StatusNotifierObject&) = delete;
    StatusNotifierObject& operator=(const StatusNotifierObject&) = delete;

    bool exported() const { return registration && registration->registered(); }
    const QString& path() const { return objectPath; }

    void setAppearance(const StatusItemAppearance& appearance);
    const StatusItemAppearance& appearance() const { return shown; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // A host asks the item itself to show its menu at this point of the
    // screen (a host that does not draw dbusmenus, or that activates items
    // even though the item is a menu).
    std::function<void(int x, int y)> onMenuRequested = [](int, int) {};

private:
    QDBusMessage answer(const QDBusMessage& call);
    QVariantMap properties() const;
    void emitSignal(const QString& name, const QList<QVariant>& arguments = {});

    QDBusConnection connection;
    QString objectPath;
    StatusNotifierIdentity identity;
    Logger logger;
    StatusItemAppearance shown;
    // Last: hosts lose the object before anything it uses goes away.
    std::unique_ptr<DBusObjectRegistration> registration;
};

} // namespace lumeno::platform
