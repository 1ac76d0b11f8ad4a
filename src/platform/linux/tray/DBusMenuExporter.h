#pragma once

#include "platform/linux/tray/DBusObjectRegistration.h"
#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace lumeno::platform {

class LinuxMenu;
class LinuxMenuItem;
struct MenuLayoutNode;

// Shows a LinuxMenu to panels over com.canonical.dbusmenu. Hosts walk it
// with GetLayout and the property calls, announce an opening with
// AboutToShow (or only with an "opened" event), and report clicks as events.
// Clicks run the entry's action on the main thread after the call has been
// answered, so an action may quit and free this object.
class DBusMenuExporter final : public QDBusVirtualObject {
    Q_OBJECT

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

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusMessage answer(const QDBusMessage& call);
    QDBusMessage getLayout(const QDBusMessage& call);
    QDBusMessage getGroupProperties(const QDBusMessage& call);
    QDBusMessage getProperty(const QDBusMessage& call);
    // Not `event`: that would hide QObject::event.
    QDBusMessage singleEvent(const QDBusMessage& call);
    QDBusMessage eventGroup(const QDBusMessage& call);
    QDBusMessage aboutToShow(const QDBusMessage& call);
    QDBusMessage aboutToShowGroup(const QDBusMessage& call);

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

    QDBusConnection connection;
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
    // Last: hosts lose the object before anything it uses goes away.
    std::unique_ptr<DBusObjectRegistration> registration;
};

} // namespace lumeno::platform
