#include "platform/linux/tray/StatusNotifierObject.h"

#include "platform/linux/tray/DBusCallReplies.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace lumeno::platform {

namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The width hosts keep for the label, so that the item does not jump while
// the digits change.

const char* const introspection = R"xml(  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <method name="ProvideXdgActivationToken">
      <arg name="token" type="s" direction="in"/>
    </method>
    <method name="ContextMenu">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Activate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Scroll">
      <arg name="delta" type="i" direction="in"/>
      <arg name="orientation" type="s" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewMenu"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus">
      <arg name="status" type="s"/>
    </signal>
    <signal name="XAyatanaNewLabel">
      <arg name="label" type="s"/>
      <arg name="guide" type="s"/>
    </signal>
  </interface>
)xml";

} // namespace

StatusNotifierObject::StatusNotifierObject(QDBusConnection connection, QString path, StatusNotifierIdentity identity,
                                           Logger logger)
    : connection(std::move(connection)),
      objectPath(std::move(path)),
      identity(std::move(identity)),
      logger(std::move(logger))
{
    registerStatusNotifierTypes();
    registration = std::make_unique<DBusObjectRegistration>(this->connection, objectPath, *this);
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
        emitSignal(QStringLiteral("NewTitle"));
    }
    if (before.iconName != shown.iconName || before.iconPixmaps != shown.iconPixmaps) {
        emitSignal(QStringLiteral("NewIcon"));
    }
    if (!(before.toolTip == shown.toolTip)) {
        emitSignal(QStringLiteral("NewToolTip"));
    }
    if (before.status != shown.status) {
        emitSignal(QStringLiteral("NewStatus"), {shown.status});
    }
    if (before.label != shown.label) {
        emitSignal(QStringLiteral("XAyatanaNewLabel"), {shown.label, shown.labelGuide});
    }
}

void StatusNotifierObject::emitSignal(const QString& name, const QList<QVariant>& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, itemInterface, name);
    signal.setArguments(arguments);
    connection.send(signal);
}

QVariantMap StatusNotifierObject::properties() const
{
    const QVariant noPixmaps = QVariant::fromValue(QList<StatusNotifierPixmap>());
    return {
        {QStringLiteral("Category"), identity.category},
        {QStringLiteral("Id"), identity.id},
        {QStringLiteral("Title"), shown.title},
        {QStringLiteral("Status"), shown.status},
        {QStringLiteral("WindowId"), 0},
        {QStringLiteral("IconThemePath"), identity.iconThemePath},
        {QStringLiteral("Menu"), QVariant::fromValue(QDBusObjectPath(identity.menuPath))},
        // A click opens the menu, as the item has nothing else to do.
        {QStringLiteral("ItemIsMenu"), true},
        {QStringLiteral("IconName"), shown.iconName},
        {QStringLiteral("IconPixmap"), QVariant::fromValue(shown.iconPixmaps)},
        {QStringLiteral("OverlayIconName"), QString()},
        {QStringLiteral("OverlayIconPixmap"), noPixmaps},
        {QStringLiteral("AttentionIconName"), identity.attentionIconName},
        {QStringLiteral("AttentionIconPixmap"), QVariant::fromValue(identity.attentionIconPixmaps)},
        {QStringLiteral("AttentionMovieName"), QString()},
        {QStringLiteral("ToolTip"), QVariant::fromValue(shown.toolTip)},
        {QStringLiteral("XAyatanaLabel"), shown.label},
        {QStringLiteral("XAyatanaLabelGuide"), shown.labelGuide},
    };
}

QString StatusNotifierObject::introspect(const QString&) const
{
    return QString::fromLatin1(introspection);
}

bool StatusNotifierObject::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    const QDBusMessage reply = answer(message);
    // Any peer on the bus may call, as often as it likes: what it gets wrong
    // is its own business, worth a line only to someone looking closely.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        logger.log(LogLevel::debug, "Refused a status item call from " + message.service().toStdString() + ": " +
                                       reply.errorMessage().toStdString());
    }
    connection.send(reply);
    return true;
}

QDBusMessage StatusNotifierObject::answer(const QDBusMessage& call)
{
    if (call.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) {
        return introspectionReply(call, QString::fromLatin1(introspection));
    }
    if (call.interface() == propertiesInterface) {
        return propertiesReply(call, itemInterface, properties());
    }
    if (!call.interface().isEmpty() && call.interface() != itemInterface) {
        return unknownMethodReply(call);
    }
    const QString& member = call.member();
    const QList<QVariant> arguments = call.arguments();
    const auto expect = [&call](const char* signature) { return call.signature() == QLatin1String(signature); };
    if (member == QLatin1String("ContextMenu") || member == QLatin1String("Activate")) {
        if (!expect("ii")) {
            return wrongArgumentsReply(call, QStringLiteral("ii"));
        }
        const int x = arguments.at(0).toInt();
        const int y = arguments.at(1).toInt();
        // Not inside the call: showing a menu runs an event loop of its own.
        QMetaObject::invokeMethod(
            this, [this, x, y] { onMenuRequested(x, y); }, Qt::QueuedConnection);
        return call.createReply();
    }
    if (member == QLatin1String("SecondaryActivate")) {
        return expect("ii") ? call.createReply() : wrongArgumentsReply(call, QStringLiteral("ii"));
    }
    if (member == QLatin1String("Scroll")) {
        return expect("is") ? call.createReply() : wrongArgumentsReply(call, QStringLiteral("is"));
    }
    if (member == QLatin1String("ProvideXdgActivationToken")) {
        return expect("s") ? call.createReply() : wrongArgumentsReply(call, QStringLiteral("s"));
    }
    return unknownMethodReply(call);
}

} // namespace lumeno::platform
