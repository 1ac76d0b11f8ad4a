#include "platform/linux/tray/DBusMenuExporter.h"

#include "platform/linux/tray/DBusCallReplies.h"
#include "platform/linux/tray/DBusMenuTypes.h"
#include "platform/linux/tray/LinuxMenu.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QMetaObject>

#include <algorithm>

namespace lumeno::platform {

namespace {

const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int rootId = 0;
// The protocol version whose layout call and properties we speak.
constexpr uint protocolVersion = 3;

// Hosts read a single underscore as the mark of an access key.
QString menuLabel(const std::string& title)
{
    return QString::fromStdString(title).replace(QLatin1Char('_'), QLatin1String("__"));
}

QVariantMap filtered(const QVariantMap& properties, const QStringList& names)
{
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap kept;
    for (const QString& name : names) {
        if (const auto found = properties.constFind(name); found != properties.constEnd()) {
            kept.insert(name, *found);
        }
    }
    return kept;
}

QVariantMap rootProperties()
{
    return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
}

QList<int> intList(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        QList<int> ids;
        value.value<QDBusArgument>() >> ids;
        return ids;
    }
    return value.value<QList<int>>();
}

const char* const introspection = R"xml(  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
)xml";

} // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection connection, QString path, Logger logger)
    : connection(std::move(connection)), objectPath(std::move(path)), logger(std::move(logger))
{
    registerDBusMenuTypes();
    registration = std::make_unique<DBusObjectRegistration>(this->connection, objectPath, *this);
    if (!registration->registered()) {
        this->logger.error("The status menu could not be exported at " + objectPath.toStdString() +
                           "; panels will show no menu.");
    }
}

DBusMenuExporter::~DBusMenuExporter() = default;

void DBusMenuExporter::setMenu(LinuxMenu* value)
{
    menu = value;
    openingAnnounced = false;
    layoutChanged();
}

void DBusMenuExporter::itemChanged(int id)
{
    changedIds.insert(id);
    scheduleFlush();
}

void DBusMenuExporter::layoutChanged()
{
    layoutDirty = true;
    scheduleFlush();
}

void DBusMenuExporter::scheduleFlush()
{
    if (flushScheduled) {
        return;
    }
    flushScheduled = true;
    // Many changes in a row (a new setup state, a new value) reach hosts as
    // one signal.
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

bool DBusMenuExporter::flush()
{
    flushScheduled = false;
    if (layoutDirty) {
        layoutDirty = false;
        changedIds.clear();
        ++revision;
        republishAll();
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, menuInterface, QStringLiteral("LayoutUpdated"));
        signal << revision << rootId;
        connection.send(signal);
        return true;
    }

    QList<MenuItemProperties> updated;
    QList<MenuItemRemovedProperties> removed;
    for (const int id : std::exchange(changedIds, {})) {
        const std::optional<QVariantMap> current = propertiesOf(id);
        if (!current) {
            continue;
        }
        QVariantMap& before = published[id];
        MenuItemProperties changes{id, {}};
        MenuItemRemovedProperties gone{id, {}};
        for (auto it = current->constBegin(); it != current->constEnd(); ++it) {
            if (before.value(it.key()) != it.value()) {
                changes.properties.insert(it.key(), it.value());
            }
        }
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (!current->contains(it.key())) {
                gone.names.append(it.key());
            }
        }
        before = *current;
        if (!changes.properties.isEmpty()) {
            updated.append(changes);
        }
        if (!gone.names.isEmpty()) {
            removed.append(gone);
        }
    }
    if (updated.isEmpty() && removed.isEmpty()) {
        return false;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, menuInterface, QStringLiteral("ItemsPropertiesUpdated"));
    signal << QVariant::fromValue(updated) << QVariant::fromValue(removed);
    connection.send(signal);
    return true;
}

void DBusMenuExporter::republishAll()
{
    published.clear();
    if (menu == nullptr) {
        return;
    }
    for (const auto& item : menu->entries()) {
        published[item->id()] = entryProperties(*item);
    }
}

QVariantMap DBusMenuExporter::entryProperties(const LinuxMenuItem& item) const
{
    if (item.isSeparator()) {
        return {{QStringLiteral("type"), QStringLiteral("separator")}, {QStringLiteral("visible"), true}};
    }
    QVariantMap properties{
        {QStringLiteral("label"), menuLabel(item.title())},
        {QStringLiteral("enabled"), menu->isShownEnabled(item)},
        {QStringLiteral("visible"), true},
    };
    if (item.isCheckable()) {
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), item.isChecked() ? 1 : 0);
    }
    if (!item.keyEquivalent().empty()) {
        // The Mac's command key is Control on a Linux desktop.
        const MenuShortcut shortcut{{QStringLiteral("Control"), QString::fromStdString(item.keyEquivalent())}};
        properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcut));
    }
    return properties;
}

std::optional<QVariantMap> DBusMenuExporter::propertiesOf(int id) const
{
    if (id == rootId) {
        return rootProperties();
    }
    if (menu == nullptr) {
        return std::nullopt;
    }
    const std::shared_ptr<LinuxMenuItem> item = menu->find(id);
    if (!item) {
        return std::nullopt;
    }
    return entryProperties(*item);
}

MenuLayoutNode DBusMenuExporter::layoutOf(int id, int depth, const QStringList& names) const
{
    MenuLayoutNode node{id, filtered(propertiesOf(id).value_or(QVariantMap()), names), {}};
    if (id != rootId || depth == 0 || menu == nullptr) {
        return node;
    }
    for (const auto& item : menu->entries()) {
        node.children.push_back({item->id(), filtered(entryProperties(*item), names), {}});
    }
    return node;
}

QString DBusMenuExporter::introspect(const QString&) const
{
    return QString::fromLatin1(introspection);
}

bool DBusMenuExporter::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    const QDBusMessage reply = answer(message);
    // Any peer on the bus may call, as often as it likes: what it gets wrong
    // is its own business, worth a line only to someone looking closely.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        logger.log(LogLevel::debug, "Refused a status menu call from " + message.service().toStdString() + ": " +
                                       reply.errorMessage().toStdString());
    }
    connection.send(reply);
    return true;
}

QDBusMessage DBusMenuExporter::answer(const QDBusMessage& call)
{
    if (call.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) {
        return introspectionReply(call, QString::fromLatin1(introspection));
    }
    if (call.interface() == propertiesInterface) {
        const QVariantMap properties{
            {QStringLiteral("Version"), protocolVersion},
            {QStringLiteral("TextDirection"),
             QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr")},
            {QStringLiteral("Status"), QStringLiteral("normal")},
            {QStringLiteral("IconThemePath"), QStringList()},
        };
        return propertiesReply(call, menuInterface, properties);
    }
    // A call without an interface names the method alone, which D-Bus allows.
    if (!call.interface().isEmpty() && call.interface() != menuInterface) {
        return unknownMethodReply(call);
    }
    const QString& member = call.member();
    if (member == QLatin1String("GetLayout")) {
        return getLayout(call);
    }
    if (member == QLatin1String("GetGroupProperties")) {
        return getGroupProperties(call);
    }
    if (member == QLatin1String("GetProperty")) {
        return getProperty(call);
    }
    if (member == QLatin1String("Event")) {
        return singleEvent(call);
    }
    if (member == QLatin1String("EventGroup")) {
        return eventGroup(call);
    }
    if (member == QLatin1String("AboutToShow")) {
        return aboutToShow(call);
    }
    if (member == QLatin1String("AboutToShowGroup")) {
        return aboutToShowGroup(call);
    }
    return unknownMethodReply(call);
}

namespace {

QDBusMessage noSuchEntry(const QDBusMessage& call, int id)
{
    return call.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("The menu has no entry with id %1").arg(id));
}

} // namespace

QDBusMessage DBusMenuExporter::getLayout(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("iias")) {
        return wrongArgumentsReply(call, QStringLiteral("iias"));
    }
    const QList<QVariant> arguments = call.arguments();
    const int parentId = arguments.at(0).toInt();
    if (!propertiesOf(parentId)) {
        return noSuchEntry(call, parentId);
    }
    const MenuLayoutNode layout = layoutOf(parentId, arguments.at(1).toInt(), arguments.at(2).toStringList());
    return call.createReply({revision, QVariant::fromValue(layout)});
}

QDBusMessage DBusMenuExporter::getGroupProperties(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("aias")) {
        return wrongArgumentsReply(call, QStringLiteral("aias"));
    }
    const QList<QVariant> arguments = call.arguments();
    QList<int> ids = intList(arguments.at(0));
    // No ids asks for every entry.
    if (ids.isEmpty() && menu != nullptr) {
        for (const auto& item : menu->entries()) {
            ids.append(item->id());
        }
    }
    const QStringList names = arguments.at(1).toStringList();
    QList<MenuItemProperties> result;
    for (const int id : ids) {
        // Entries that are gone are left out, as hosts expect of a group call.
        if (const std::optional<QVariantMap> properties = propertiesOf(id)) {
            result.append({id, filtered(*properties, names)});
        }
    }
    return call.createReply(QVariant::fromValue(result));
}

QDBusMessage DBusMenuExporter::getProperty(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("is")) {
        return wrongArgumentsReply(call, QStringLiteral("is"));
    }
    const QList<QVariant> arguments = call.arguments();
    const int id = arguments.at(0).toInt();
    const std::optional<QVariantMap> properties = propertiesOf(id);
    if (!properties) {
        return noSuchEntry(call, id);
    }
    const QString name = arguments.at(1).toString();
    const auto found = properties->constFind(name);
    if (found == properties->constEnd()) {
        return call.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("The menu entry %1 has no property \"%2\"").arg(id).arg(name));
    }
    return call.createReply(QVariant::fromValue(QDBusVariant(*found)));
}

bool DBusMenuExporter::handleEvent(int id, const QString& eventId)
{
    if (id == rootId) {
        if (eventId == QLatin1String("opened")) {
            // For hosts that never call AboutToShow.
            if (!openingAnnounced) {
                prepareToShow();
            }
        } else if (eventId == QLatin1String("closed")) {
            openingAnnounced = false;
        }
        return true;
    }
    const std::shared_ptr<LinuxMenuItem> item = menu != nullptr ? menu->find(id) : nullptr;
    if (!item) {
        return false;
    }
    if (eventId == QLatin1String("clicked") && menu->isShownEnabled(*item)) {
        // After the answer, on the main thread: the action may show a modal
        // alert or quit, and must not do so inside this call. The entry stays
        // alive until its action has run, even if the menu goes meanwhile.
        QMetaObject::invokeMethod(this, [item] { item->performAction(); }, Qt::QueuedConnection);
    }
    return true;
}

QDBusMessage DBusMenuExporter::singleEvent(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("isvu")) {
        return wrongArgumentsReply(call, QStringLiteral("isvu"));
    }
    const QList<QVariant> arguments = call.arguments();
    const int id = arguments.at(0).toInt();
    if (!handleEvent(id, arguments.at(1).toString())) {
        return noSuchEntry(call, id);
    }
    return call.createReply();
}

QDBusMessage DBusMenuExporter::eventGroup(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("a(isvu)")) {
        return wrongArgumentsReply(call, QStringLiteral("a(isvu)"));
    }
    QList<MenuEvent> events;
    call.arguments().at(0).value<QDBusArgument>() >> events;
    QList<int> idErrors;
    for (const MenuEvent& event : events) {
        if (!handleEvent(event.id, event.eventId)) {
            idErrors.append(event.id);
        }
    }
    if (!events.isEmpty() && idErrors.size() == events.size()) {
        return call.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("The menu has none of the entries the events are for"));
    }
    return call.createReply(QVariant::fromValue(idErrors));
}

bool DBusMenuExporter::prepareToShow()
{
    openingAnnounced = true;
    if (menu != nullptr) {
        menu->prepareToShow();
    }
    // Hosts hear of the new state before they get the answer, so the menu
    // they show is already the new one.
    return flush();
}

QDBusMessage DBusMenuExporter::aboutToShow(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("i")) {
        return wrongArgumentsReply(call, QStringLiteral("i"));
    }
    const int id = call.arguments().at(0).toInt();
    if (!propertiesOf(id)) {
        return noSuchEntry(call, id);
    }
    // Only the root has entries below it.
    const bool needUpdate = id == rootId && prepareToShow();
    return call.createReply(needUpdate);
}

QDBusMessage DBusMenuExporter::aboutToShowGroup(const QDBusMessage& call)
{
    if (call.signature() != QLatin1String("ai")) {
        return wrongArgumentsReply(call, QStringLiteral("ai"));
    }
    QList<int> updatesNeeded;
    QList<int> idErrors;
    for (const int id : intList(call.arguments().at(0))) {
        if (!propertiesOf(id)) {
            idErrors.append(id);
        } else if (id == rootId && prepareToShow()) {
            updatesNeeded.append(id);
        }
    }
    return call.createReply({QVariant::fromValue(updatesNeeded), QVariant::fromValue(idErrors)});
}

} // namespace lumeno::platform
