#pragma once

#include "platform/linux/tray/DBusMenuTypes.h"
#include "platform/linux/tray/DBusObjectRegistration.h"
#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>
#include <set>

class DbusmenuAdaptor;

namespace lumeno::platform {

class LinuxMenu;
class LinuxMenuItem;

// Shows a LinuxMenu to panels over com.canonical.dbusmenu, through the
// adaptor generated from dbus/com.canonical.dbusmenu.xml. Hosts walk it
// with GetLayout and the property calls, announce an opening with
// AboutToShow (or only with an "opened" event), and report clicks as events.
// Clicks run the entry's action on the main thread after the call has been
// answered, so an action may quit and free this object.
//
// The properties, methods and signals in the interface's own names are what
// the adaptor reads, calls and relays. QtDBus has checked every call's
// signature before one of them runs; what is left to refuse is an id or a
// name the menu does not have, answered through the call's context.
class DBusMenuExporter final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    DBusMenuExporter(QDBusConnection connection, QString path, Logger logger);
    ~DBusMenuExporter() override;
    DBusMenuExporter(const DBusMenuExporter&) = delete;
    DBusMenuExporter& operator=(const DBusMenuExporter&) = delete;

    // Not owned: the owner detaches a menu (null) before destroying it.
    void setMenu(LinuxMenu* menu);
    // Whether hosts can reach the menu at path().
    bool exported() const { return registration && registration->registered(); }
    const QString& path() const { return objectPath; }

    // The owner forwards the menu's change callbacks here.
    void itemChanged(int id);
    void layoutChanged();

    uint Version() const;
    QString TextDirection() const;
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, MenuLayoutNode& layout);
    QList<MenuItemProperties> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<MenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<lumeno::platform::MenuItemProperties>& updatedProps,
                                const QList<lumeno::platform::MenuItemRemovedProperties>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    // Lumeno never asks a host to open an entry; declared for the interface.
    void ItemActivationRequested(int id, uint timestamp);

private:
    // Answers the call being served with an InvalidArgs error, and notes it
    // where only someone looking closely will see it.
    void refuse(const QString& reason);

    // Handles one event; false when no entry has that id.
    bool handleEvent(int id, const QString& eventId);
    // Runs the program's update before the menu shows; answers whether hosts
    // must fetch the menu again.
    bool prepareToShow();
    std::optional<QVariantMap> propertiesOf(int id) const;
    QVariantMap entryProperties(const LinuxMenuItem& item) const;
    MenuLayoutNode layoutOf(int id, int depth, const QStringList& names) const;
    void scheduleFlush();
    // Tells hosts what changed since they last heard; answers whether it told
    // them anything.
    bool flush();
    void republishAll();

    QString objectPath;
    Logger logger;
    LinuxMenu* menu = nullptr;
    uint revision = 1;
    // What hosts were last told about each entry, so that they hear of real
    // changes only.
    std::map<int, QVariantMap> published;
    std::set<int> changedIds;
    bool layoutDirty = false;
    bool flushScheduled = false;
    // An AboutToShow for the root came, and no "closed" since: the "opened"
    // event of the same opening must not update the menu a second time.
    bool openingAnnounced = false;
    std::unique_ptr<DbusmenuAdaptor> adaptor;
    // Last: hosts lose the object before anything it uses goes away.
    std::unique_ptr<DBusObjectRegistration> registration;
};

} // namespace lumeno::platform
