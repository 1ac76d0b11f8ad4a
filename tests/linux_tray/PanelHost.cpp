/*
 * Plays the panel's side of a tray item over D-Bus and turns the answers into values a test can
 * compare. Requests go through call(), which sends without blocking and waits for the pending
 * answer. Signals travel the other way: the constructor's subscriptions bring them to signalled(),
 * which appends them to the list that count() searches. The menu's object path is read from the
 * item when first needed and then shared by layout(), aboutToShow() and menuEvent().
 */
#include "PanelHost.h"

#include "WaitUntil.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace lumeno::testing {

namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString itemPath = QStringLiteral("/StatusNotifierItem");

// The property is a list of chords, each a list of keys, and the first chord is taken:
// [['Control', 'q']] gives Control and q, which describeMenu() joins to "Control+q".
QStringList shortcutChord(const QVariant& value)
{
    QList<QStringList> chords;
    value.value<QDBusArgument>() >> chords;
    return chords.isEmpty() ? QStringList() : chords.front();
}

} // namespace

PanelHost::PanelHost(QDBusConnection connection, QString service)
    : connection(std::move(connection)), service(std::move(service))
{
    for (const char* member : {"NewTitle", "NewIcon", "NewToolTip", "NewStatus", "XAyatanaNewLabel"}) {
        // The empty service and path match any sender and object, so the menu's signals can be
        // subscribed to before its path is known. The member has to be named through `this`, since
        // the parameter of the same name was moved from.
        this->connection.connect(QString(), QString(), itemInterface, QString::fromLatin1(member), this,
                                 SLOT(signalled(QDBusMessage)));
    }
    for (const char* member : {"ItemsPropertiesUpdated", "LayoutUpdated"}) {
        this->connection.connect(QString(), QString(), menuInterface, QString::fromLatin1(member), this,
                                 SLOT(signalled(QDBusMessage)));
    }
}

void PanelHost::signalled(const QDBusMessage& message)
{
    heard.append({message.member(), message.arguments()});
}

int PanelHost::count(const QString& member) const
{
    return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                          [&member](const Signal& signal) { return signal.member == member; }));
}

QDBusMessage PanelHost::call(const QString& path, const QString& interface, const QString& method,
                             const QList<QVariant>& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // After 5000 ms without an answer the call finishes with an error reply, which callers tell
    // apart by its type.
    QDBusPendingCall pending = connection.asyncCall(message, 5000);
    waitUntil([&pending] { return pending.isFinished(); });
    return pending.reply();
}

QVariantMap PanelHost::itemProperties()
{
    const QDBusMessage reply =
        call(itemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {itemInterface});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    QVariantMap properties;
    // Only the outer map is decoded here. A struct inside it, such as the tooltip, stays a
    // QDBusArgument that the caller has to unpack.
    reply.arguments().at(0).value<QDBusArgument>() >> properties;
    return properties;
}

QString PanelHost::itemString(const QString& name)
{
    return itemProperties().value(name).toString();
}

const QString& PanelHost::menuPath()
{
    // A failed read leaves the path empty, so the next call asks the item again.
    if (menuObjectPath.isEmpty()) {
        menuObjectPath = itemProperties().value(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    }
    return menuObjectPath;
}

std::optional<platform::MenuLayoutNode> PanelHost::layout()
{
    const QDBusMessage reply =
        call(menuPath(), menuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    // The signature is a revision number followed by the root node. Checking it first makes sure
    // that argument 1 exists and has the shape the extraction below expects.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("u(ia{sv}av)")) {
        return std::nullopt;
    }
    platform::MenuLayoutNode root;
    reply.arguments().at(1).value<QDBusArgument>() >> root;
    return root;
}

std::string PanelHost::describeMenu()
{
    const std::optional<platform::MenuLayoutNode> root = layout();
    if (!root) {
        return "(no menu)";
    }
    std::string text;
    for (const platform::MenuLayoutNode& entry : root->children) {
        const QVariantMap& properties = entry.properties;
        if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator")) {
            text += "---\n";
            continue;
        }
        QString line;
        if (properties.value(QStringLiteral("toggle-type")).toString() == QLatin1String("checkmark")) {
            // A missing toggle-state converts to 0 and so reads as unchecked, like every value but
            // 1.
            line += properties.value(QStringLiteral("toggle-state")).toInt() == 1 ? QStringLiteral("[x] ")
                                                                                  : QStringLiteral("[ ] ");
        }
        line += properties.value(QStringLiteral("label")).toString();
        if (properties.contains(QStringLiteral("shortcut"))) {
            line += QStringLiteral(" <%1>").arg(shortcutChord(properties.value(QStringLiteral("shortcut"))).join('+'));
        }
        // dbusmenu lets a property be left out when it has its default, so an absent "enabled" or
        // "visible" has to count as true.
        if (!properties.value(QStringLiteral("enabled"), true).toBool()) {
            line += QStringLiteral(" (disabled)");
        }
        if (!properties.value(QStringLiteral("visible"), true).toBool()) {
            line += QStringLiteral(" (hidden)");
        }
        text += line.toStdString() + "\n";
    }
    return text;
}

// Looks only at the root's direct children and returns the first exact match. A menu that cannot
// be read gives -1 too.
int PanelHost::entryId(const QString& label)
{
    if (const std::optional<platform::MenuLayoutNode> root = layout()) {
        for (const platform::MenuLayoutNode& entry : root->children) {
            if (entry.properties.value(QStringLiteral("label")).toString() == label) {
                return entry.id;
            }
        }
    }
    return -1;
}

std::optional<bool> PanelHost::aboutToShow()
{
    const QDBusMessage reply = call(menuPath(), menuInterface, QStringLiteral("AboutToShow"), {0});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("b")) {
        return std::nullopt;
    }
    return reply.arguments().at(0).toBool();
}

QDBusMessage PanelHost::menuEvent(int id, const QString& eventId)
{
    // The method takes an id, an event name, a variant and an unsigned timestamp. The 0u matters,
    // because a plain 0 would be sent as a signed integer.
    return call(menuPath(), menuInterface, QStringLiteral("Event"),
                {id, eventId, QVariant::fromValue(QDBusVariant(QString())), 0u});
}

} // namespace lumeno::testing
