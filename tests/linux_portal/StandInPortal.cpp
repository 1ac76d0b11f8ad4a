/*
 * Plays the desktop portal on a private bus, so that a client can be tested against each answer a
 * portal may give. Calls to the portal's path and those below it arrive in handleMessage, which
 * records them and replies as `behaviour` says; the GlobalShortcuts ones go on to
 * handleGlobalShortcuts. As with a real portal, a request is answered twice: by a reply with a
 * handle, and by a Response signal on that handle. The current session and its bound shortcuts are
 * kept between calls, and the tests send signals about them through the remaining methods.
 */
#include "StandInPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace lumeno::testing {

namespace {

using ShortcutList = QList<QPair<QString, QVariantMap>>;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The handle paths as xdg-desktop-portal makes them, written out here on
// their own so that the client's computation is checked, not reused.
QString handleFor(const char* kind, const QString& sender, const QString& token)
{
    // Sender `:1.42` with token `t1` and kind `request` gives
    // `/org/freedesktop/portal/desktop/request/1_42/t1`: the colon is cut off and the dot
    // replaced, since neither may stand in an object path.
    QString element = sender.mid(1);
    element.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/') + element + QLatin1Char('/') + token;
}

// A missing argument gives an empty map, so a token looked up in it is simply an empty string.
QVariantMap optionsAt(const QDBusMessage& message, int index)
{
    const QList<QVariant> arguments = message.arguments();
    if (index >= arguments.size()) {
        return {};
    }
    return qdbus_cast<QVariantMap>(arguments.at(index));
}

} // namespace

StandInPortal::StandInPortal(PrivateBus& bus, const QString& connectionName, Behaviour behaviour)
    : behaviour(behaviour), connection(bus.connect(connectionName))
{
    // Qt can read and write the list of shortcuts only once both the pair and the list type are
    // registered.
    qDBusRegisterMetaType<QPair<QString, QVariantMap>>();
    qDBusRegisterMetaType<ShortcutList>();
    // Done before the name is taken, so a client that sees the name appear finds the object
    // already there. SubPath brings in calls to the session and request paths too.
    connection.registerVirtualObject(portalPath, this, QDBusConnection::SubPath);
    ownsName = connection.registerService(portalService);
}

// The name goes first, so that clients see the portal leave before its objects do.
StandInPortal::~StandInPortal()
{
    releaseName();
    connection.unregisterObject(portalPath, QDBusConnection::UnregisterTree);
}

// May be called by a test to let the portal vanish and again by the destructor; the flag makes the
// second call do nothing. The connection and the object stay.
void StandInPortal::releaseName()
{
    if (ownsName) {
        connection.unregisterService(portalService);
        ownsName = false;
    }
}

// A round trip to the bus daemon. Messages of one connection stay in order, so once this is
// answered the daemon has handled everything sent before it; the id itself is of no interest.
void StandInPortal::sync()
{
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

QString StandInPortal::introspect(const QString&) const
{
    return {};
}

// Every call gets a reply or an error from here, and true tells Qt not to send one of its own.
bool StandInPortal::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    const QString interface = message.interface();
    const QString member = message.member();
    // Recorded before anything is decided, so calls that are refused count as well.
    methodCalls.append(member);
    const QList<QVariant> arguments = message.arguments();
    if (interface == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
        if (behaviour.offersGlobalShortcuts && arguments.value(0).toString() == shortcutsInterface &&
            arguments.value(1).toString() == QLatin1String("version")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(behaviour.version))));
        } else {
            // The error a client sees when the portal has no global shortcuts, and also for any
            // other property it asks for.
            connection.send(message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("no such interface")));
        }
        return true;
    }
    // Any method of this interface is taken as a registration, with the application id as its
    // first argument.
    if (interface == QLatin1String("org.freedesktop.host.portal.Registry") && behaviour.offersRegistry) {
        applicationId = arguments.value(0).toString();
        connection.send(message.createReply());
        return true;
    }
    if (interface == QLatin1String("org.freedesktop.portal.Settings") && member == QLatin1String("Read")) {
        const QString key = arguments.value(1).toString();
        std::optional<std::uint32_t> value;
        if (arguments.value(0).toString() == QLatin1String("org.gnome.desktop.peripherals.keyboard")) {
            // An unknown key and a value that `behaviour` leaves unset both end as nullopt, and so
            // as the NotFound error below.
            value = key == QLatin1String("delay")             ? behaviour.repeatDelay
                    : key == QLatin1String("repeat-interval") ? behaviour.repeatInterval
                                                              : std::nullopt;
        }
        if (value) {
            // Wrapped twice, as portals before version 2 of Settings answer.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(
                QDBusVariant(QVariant::fromValue(*value)))))));
        } else {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("no such setting")));
        }
        return true;
    }
    if (interface == QLatin1String("org.freedesktop.portal.Session") && member == QLatin1String("Close")) {
        // Only acknowledged: `session` and `bound` keep their values, and no Closed signal
        // follows.
        connection.send(message.createReply());
        return true;
    }
    // A GlobalShortcuts method that is not handled returns false and falls through to the
    // UnknownMethod error.
    if (interface == shortcutsInterface && behaviour.offersGlobalShortcuts && handleGlobalShortcuts(message)) {
        return true;
    }
    connection.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("not here")));
    return true;
}

bool StandInPortal::handleGlobalShortcuts(const QDBusMessage& message)
{
    const QString member = message.member();
    // For a message that came in, service() is the unique name of its sender, from which the
    // handles are made.
    const QString sender = message.service();
    if (member == QLatin1String("CreateSession")) {
        const QVariantMap options = optionsAt(message, 0);
        session = handleFor("session", sender, options.value(QStringLiteral("session_handle_token")).toString());
        // A new session starts with nothing bound and replaces the one before; only one is
        // remembered.
        bound.clear();
        createdWith.clear();
        // Shortcuts may already be named when the session is created; their ids are kept apart
        // from the bound ones.
        if (const auto named = options.constFind(QStringLiteral("shortcuts")); named != options.constEnd()) {
            for (const auto& [id, properties] : qdbus_cast<ShortcutList>(*named)) {
                createdWith.append(id);
            }
        }
        answer(message, handleFor("request", sender, options.value(QStringLiteral("handle_token")).toString()), 0,
               {{QStringLiteral("session_handle"), session}});
        return true;
    }
    if (member == QLatin1String("BindShortcuts")) {
        const QVariantMap options = optionsAt(message, 3);
        const QString handle = handleFor("request", sender, options.value(QStringLiteral("handle_token")).toString());
        const auto requested = qdbus_cast<ShortcutList>(message.arguments().value(1));
        QStringList ids;
        for (const auto& [id, properties] : requested) {
            ids.append(id);
            // Kept whatever the dialog answers, and beyond the session, so that shortcutList can
            // later report the key asked for.
            triggers[id] = properties.value(QStringLiteral("preferred_trigger")).toString();
        }
        switch (behaviour.dialog) {
        case Dialog::approve:
            bound = ids;
            answer(message, handle, 0, {{QStringLiteral("shortcuts"), shortcutList(ids)}});
            break;
        // The response looks just like an approval, but `bound` is left alone, so only
        // ListShortcuts reveals that nothing was bound.
        case Dialog::bindNothing:
            answer(message, handle, 0, {{QStringLiteral("shortcuts"), shortcutList(ids)}});
            break;
        // The response code tells the outcomes apart: 0 is success, 1 a refusal by the person, and
        // 2 any other failure.
        case Dialog::decline:
            answer(message, handle, 1, {});
            break;
        case Dialog::fail:
            answer(message, handle, 2, {});
            break;
        }
        return true;
    }
    if (member == QLatin1String("ListShortcuts")) {
        const QVariantMap options = optionsAt(message, 1);
        answer(message, handleFor("request", sender, options.value(QStringLiteral("handle_token")).toString()), 0,
               {{QStringLiteral("shortcuts"), shortcutList(bound)}});
        return true;
    }
    // In version 1 this method does not exist, so the call ends as an unknown method.
    if (member == QLatin1String("ConfigureShortcuts") && behaviour.version >= 2) {
        connection.send(message.createReply());
        // Stands for a person who assigns both keys in the desktop's settings; the client learns
        // of it from the signal, after the reply.
        if (behaviour.configureBinds) {
            changeShortcuts({QStringLiteral("brightness-up"), QStringLiteral("brightness-down")});
        }
        return true;
    }
    return false;
}

void StandInPortal::answer(const QDBusMessage& message, const QString& handle, std::uint32_t response,
                           const QVariantMap& results)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << response << results;
    const QDBusMessage reply = message.createReply(QVariant::fromValue(QDBusObjectPath(handle)));
    // The signal may overtake the reply. A client that subscribes only after reading the handle
    // from the reply would miss it, and this order brings that out.
    if (behaviour.respondsBeforeReplying) {
        connection.send(signal);
        connection.send(reply);
    } else {
        connection.send(reply);
        connection.send(signal);
    }
}

QVariant StandInPortal::shortcutList(const QStringList& ids) const
{
    ShortcutList list;
    for (const QString& id : ids) {
        QVariantMap properties{{QStringLiteral("description"), id}};
        // Three cases: no keys given at all yields an empty trigger description, a shortcut once
        // requested gets its preferred trigger back, and an id never requested has no such entry.
        if (!behaviour.assignsKeys) {
            properties.insert(QStringLiteral("trigger_description"), QString());
        } else if (triggers.count(id) != 0) {
            properties.insert(QStringLiteral("trigger_description"), triggers.at(id));
        }
        list.append({id, properties});
    }
    return QVariant::fromValue(list);
}

void StandInPortal::sendShortcutSignal(const char* member, const QString& shortcutId,
                                       const std::optional<QString>& forSession)
{
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, shortcutsInterface, QLatin1String(member));
    // Without `forSession` the signal is about the current session; a test can name another to see
    // whether the client ignores it.
    signal << QVariant::fromValue(QDBusObjectPath(forSession.value_or(session))) << shortcutId << quint64(0)
           << QVariantMap();
    connection.send(signal);
}

void StandInPortal::activate(const QString& shortcutId, std::optional<QString> forSession)
{
    sendShortcutSignal("Activated", shortcutId, forSession);
}

void StandInPortal::deactivate(const QString& shortcutId, std::optional<QString> forSession)
{
    sendShortcutSignal("Deactivated", shortcutId, forSession);
}

void StandInPortal::changeShortcuts(const QStringList& boundIds)
{
    // Updated before the signal goes out, so a ListShortcuts call made in response agrees with it.
    bound = boundIds;
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, shortcutsInterface, QStringLiteral("ShortcutsChanged"));
    signal << QVariant::fromValue(QDBusObjectPath(session)) << shortcutList(boundIds);
    connection.send(signal);
}

void StandInPortal::changeRepeat(std::uint32_t delay, std::uint32_t interval)
{
    // Both values are stored for later reads, but the signal names only the delay; a new interval
    // is found by reading the setting again.
    behaviour.repeatDelay = delay;
    behaviour.repeatInterval = interval;
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    // The value is wrapped in one variant here, unlike the two in the answer to Read.
    signal << QStringLiteral("org.gnome.desktop.peripherals.keyboard") << QStringLiteral("delay")
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(delay)));
    connection.send(signal);
}

void StandInPortal::closeSession()
{
    // Sent from the session's own path, not the portal's, which is where a client has to listen
    // for it.
    QDBusMessage signal =
        QDBusMessage::createSignal(session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
    signal << QVariantMap();
    connection.send(signal);
}

} // namespace lumeno::testing
