#pragma once

#include "platform/linux/tray/DBusObjectRegistration.h"
#include "platform/linux/tray/StatusItemAppearance.h"
#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class StatusNotifierItemAdaptor;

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

// The status item as panels see it: an org.kde.StatusNotifierItem object,
// answered by the adaptor generated from dbus/org.kde.StatusNotifierItem.xml.
// Hosts read its properties and are told with the New… signals when they
// change, and only then.
//
// The properties, methods and signals below carry the interface's own names:
// the generated adaptor reads and calls them by those names, and relays the
// signals of the same name.
class StatusNotifierObject final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ IconThemePath)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(QList<lumeno::platform::StatusNotifierPixmap> IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ OverlayIconName)
    Q_PROPERTY(QList<lumeno::platform::StatusNotifierPixmap> OverlayIconPixmap READ OverlayIconPixmap)
    Q_PROPERTY(QString AttentionIconName READ AttentionIconName)
    Q_PROPERTY(QList<lumeno::platform::StatusNotifierPixmap> AttentionIconPixmap READ AttentionIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ AttentionMovieName)
    Q_PROPERTY(lumeno::platform::StatusNotifierToolTip ToolTip READ ToolTip)
    Q_PROPERTY(QString XAyatanaLabel READ XAyatanaLabel)
    Q_PROPERTY(QString XAyatanaLabelGuide READ XAyatanaLabelGuide)

public:
    StatusNotifierObject(QDBusConnection connection, QString path, StatusNotifierIdentity identity, Logger logger);
    ~StatusNotifierObject() override;
    StatusNotifierObject(const StatusNotifierObject&) = delete;
    StatusNotifierObject& operator=(const StatusNotifierObject&) = delete;

    bool exported() const { return registration && registration->registered(); }
    const QString& path() const { return objectPath; }

    void setAppearance(const StatusItemAppearance& appearance);
    const StatusItemAppearance& appearance() const { return shown; }

    // A host asks the item itself to show its menu at this point of the
    // screen (a host that does not draw dbusmenus, or that activates items
    // even though the item is a menu).
    std::function<void(int x, int y)> onMenuRequested = [](int, int) {};

    QString Id() const { return identity.id; }
    QString Category() const { return identity.category; }
    QString Title() const { return shown.title; }
    QString Status() const { return shown.status; }
    // Lumeno has no window a host could raise for the item.
    int WindowId() const { return 0; }
    QString IconThemePath() const { return identity.iconThemePath; }
    QDBusObjectPath Menu() const { return QDBusObjectPath(identity.menuPath); }
    // A click opens the menu, as the item has nothing else to do.
    bool ItemIsMenu() const { return true; }
    QString IconName() const { return shown.iconName; }
    QList<StatusNotifierPixmap> IconPixmap() const { return shown.iconPixmaps; }
    QString OverlayIconName() const { return {}; }
    QList<StatusNotifierPixmap> OverlayIconPixmap() const { return {}; }
    QString AttentionIconName() const { return identity.attentionIconName; }
    QList<StatusNotifierPixmap> AttentionIconPixmap() const { return identity.attentionIconPixmaps; }
    QString AttentionMovieName() const { return {}; }
    StatusNotifierToolTip ToolTip() const { return shown.toolTip; }
    QString XAyatanaLabel() const { return shown.label; }
    QString XAyatanaLabelGuide() const { return shown.labelGuide; }

    void Activate(int x, int y);
    void ContextMenu(int x, int y);
    // The item has nothing to do for these, but hosts send them all the same.
    void SecondaryActivate(int, int) {}
    void Scroll(int, const QString&) {}
    void ProvideXdgActivationToken(const QString&) {}

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewMenu();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    void requestMenu(int x, int y);

    QString objectPath;
    StatusNotifierIdentity identity;
    Logger logger;
    StatusItemAppearance shown;
    std::unique_ptr<StatusNotifierItemAdaptor> adaptor;
    // Last: hosts lose the object before anything it uses goes away.
    std::unique_ptr<DBusObjectRegistration> registration;
};

} // namespace lumeno::platform
