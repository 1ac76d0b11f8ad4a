#include "platform/linux/tray/DBusMenuExporter.h"

#include "platform/linux/tray/LinuxMenu.h"

#include "DbusmenuAdaptor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QMetaObject>

#include <algorithm>

namespace lumeno::platform {

namespace {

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

} // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection connection, QString path, Logger logger)
    : objectPath(std::move(path)), logger(std::move(logger)), adaptor(std::make_unique<DbusmenuAdaptor>(this))
{
    // Before the object is on the bus: QtDBus matches calls against the
    // signatures of these types.
    registerDBusMenuTypes();
    registration = std::make_unique<DBusObjectRegistration>(std::move(connection), objectPath, *this);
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
        Q_EMIT LayoutUpdated(revision, rootId);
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
    Q_EMIT ItemsPropertiesUpdated(updated, removed);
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

uint DBusMenuExporter::Version() const
{
    return protocolVersion;
}

QString DBusMenuExporter::TextDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

void DBusMenuExporter::refuse(const QString& reason)
{
    if (!calledFromDBus()) {
        return;
    }
    // Any peer on the bus may call, as often as it likes: what it gets wrong
    // is its own business, worth a line only to someone looking closely.
    logger.log(LogLevel::debug,
               "Refused a status menu call from " + message().service().toStdString() + ": " + reason.toStdString());
    sendErrorReply(QDBusError::InvalidArgs, reason);
}

namespace {

QString noSuchEntry(int id)
{
    return QStringLiteral("The menu has no entry with id %1").arg(id);
}

} // namespace

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 MenuLayoutNode& layout)
{
    if (!propertiesOf(parentId)) {
        refuse(noSuchEntry(parentId));
        return 0;
    }
    layout = layoutOf(parentId, recursionDepth, propertyNames);
    return revision;
}

QList<MenuItemProperties> DBusMenuExporter::GetGroupProperties(const QList<int>& requested,
                                                               const QStringList& propertyNames)
{
    QList<int> ids = requested;
    // No ids asks for every entry.
    if (ids.isEmpty() && menu != nullptr) {
        for (const auto& item : menu->entries()) {
            ids.append(item->id());
        }
    }
    QList<MenuItemProperties> result;
    for (const int id : ids) {
        // Entries that are gone are left out, as hosts expect of a group call.
        if (const std::optional<QVariantMap> properties = propertiesOf(id)) {
            result.append({id, filtered(*properties, propertyNames)});
        }
    }
    return result;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name)
{
    const std::optional<QVariantMap> properties = propertiesOf(id);
    if (!properties) {
        refuse(noSuchEntry(id));
        return {};
    }
    const auto found = properties->constFind(name);
    if (found == properties->constEnd()) {
        refuse(QStringLiteral("The menu entry %1 has no property \"%2\"").arg(id).arg(name));
        return {};
    }
    return QDBusVariant(*found);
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

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (!handleEvent(id, eventId)) {
        refuse(noSuchEntry(id));
    }
}

QList<int> DBusMenuExporter::EventGroup(const QList<MenuEvent>& events)
{
    QList<int> idErrors;
    for (const MenuEvent& event : events) {
        if (!handleEvent(event.id, event.eventId)) {
            idErrors.append(event.id);
        }
    }
    if (!events.isEmpty() && idErrors.size() == events.size()) {
        refuse(QStringLiteral("The menu has none of the entries the events are for"));
    }
    return idErrors;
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

bool DBusMenuExporter::AboutToShow(int id)
{
    if (!propertiesOf(id)) {
        refuse(noSuchEntry(id));
        return false;
    }
    // Only the root has entries below it.
    return id == rootId && prepareToShow();
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    QList<int> updatesNeeded;
    for (const int id : ids) {
        if (!propertiesOf(id)) {
            idErrors.append(id);
        } else if (id == rootId && prepareToShow()) {
            updatesNeeded.append(id);
        }
    }
    return updatesNeeded;
}

} // namespace lumeno::platform
