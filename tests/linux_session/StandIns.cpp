/*
 * Plays the D-Bus services that the session code talks to (logind, a file manager, the OpenURI
 * portal) and takes over Qt's URL opening for two schemes. Each service exports its objects first
 * and claims the well-known name last, so a client that sees the name can already call it;
 * `registered` keeps the outcome of that chain. Requests come in through scriptable slots, which
 * note them for the test to read or send an error reply. State changes go out the other way, as
 * signals through emitSignal.
 */
#include "StandIns.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace lumeno::testing {

bool RecordingLog::mentions(const std::string& words) const
{
    return std::any_of(lines.begin(), lines.end(),
                       [&words](const std::string& line) { return line.find(words) != std::string::npos; });
}

void emitSignal(QDBusConnection bus, const QString& path, const QString& interface, const QString& name,
                const QVariantList& arguments)
{
    // A signal made this way has no destination, so dbus-daemon passes it to the connections whose
    // match rules fit. The daemon also stamps the sender, which is how a receiver can tell a
    // name's owner from another peer.
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    bus.send(signal);
}

void FakeLoginSession::setActive(bool value)
{
    // Stored before the signal goes out, so a client that reads Active in answer to it gets the
    // new value.
    active = value;
    // The arguments are the interface, the changed values and the names of invalidated properties.
    // The last list stays empty because the new value travels in the map.
    emitSignal(bus, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
               {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("Active"), value}},
                QStringList{}});
}

FakeLogind::FakeLogind(QDBusConnection bus, QString sessionId, unsigned processId)
    : bus(bus), sessionId(std::move(sessionId)), processId(processId), loginSession(bus, sessionPath)
{
    registered = bus.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                    QDBusConnection::ExportScriptableSlots) &&
                 bus.registerObject(sessionPath, &loginSession, QDBusConnection::ExportAllProperties) &&
                 bus.registerService(QStringLiteral("org.freedesktop.login1"));
}

FakeLogind::~FakeLogind()
{
    // The name goes first, so clients see the owner vanish before the objects do. Closing the read
    // ends leaves the write ends that clients hold untouched.
    bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
    bus.unregisterObject(sessionPath);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    for (int fd : lockReadEnds) {
        ::close(fd);
    }
}

void FakeLogind::prepareForSleep(bool start)
{
    emitSignal(bus, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForSleep"), {start});
}

int FakeLogind::locksHeld() const
{
    // With three pipes of which one lost its last writer, poll returns 1 for that one (POLLHUP is
    // reported without being asked for) and 0 for the others, so the count is 2. The zero timeout
    // keeps this from blocking.
    return static_cast<int>(std::count_if(lockReadEnds.begin(), lockReadEnds.end(), [](int fd) {
        pollfd hangUp{fd, POLLIN, 0};
        return ::poll(&hangUp, 1, 0) == 0; // nothing to read and no hang-up: a write end is still open
    }));
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why,
                                            const QString& mode)
{
    // Noted before the refusal check, so refused requests show up in inhibitCalls() too.
    calls.push_back({what, who, why, mode});
    if (refusing) {
        // After an error reply QtDBus ignores the slot's return value, so the empty descriptor is
        // not sent.
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
        return {};
    }
    int ends[2];
    // Without close-on-exec, a child process started meanwhile would inherit the write end and
    // make a released lock look held.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("no pipe"));
        return {};
    }
    lockReadEnds.push_back(ends[0]);
    QDBusUnixFileDescriptor handedOut(ends[1]); // keeps a copy of its own
    ::close(ends[1]);
    // Once the reply is sent and its copies are gone, the client has the last write end, so a
    // hang-up means that the client let go.
    return handedOut;
}

QDBusObjectPath FakeLogind::GetSession(const QString& id)
{
    if (id != sessionId) {
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), QStringLiteral("No such session"));
        return {};
    }
    return QDBusObjectPath(sessionPath);
}

QDBusObjectPath FakeLogind::GetSessionByPID(uint pid)
{
    if (pid != processId) {
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                       QStringLiteral("PID does not belong to any known session"));
        return {};
    }
    return QDBusObjectPath(sessionPath);
}

FakeFileManager::FakeFileManager(QDBusConnection bus)
{
    registered = bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                    QDBusConnection::ExportScriptableSlots) &&
                 bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
}

void FakeFileManager::ShowItems(const QStringList& uris, const QString&)
{
    shown << uris;
}

FakeOpenUriPortal::FakeOpenUriPortal(QDBusConnection bus)
{
    registered = bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportScriptableSlots) &&
                 bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

QDBusObjectPath FakeOpenUriPortal::OpenURI(const QString&, const QString& uri, const QVariantMap& options)
{
    if (failing) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Opening is not allowed"));
        return {};
    }
    // A cancelled or failed request still gets a handle and a Response, but leaves no entry in
    // `opened`.
    if (response == 0) {
        opened << uri;
    }
    // The request's path as the portal documents it: the caller's unique
    // name without the colon and with dots as underscores, then the token.
    QString sender = message().service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // A caller ":1.42" with the token "t7" gets a path ending in "request/1_42/t7".
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
                         options.value(QStringLiteral("handle_token")).toString();
    QDBusMessage answer = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                    QStringLiteral("Response"));
    answer << response << QVariantMap();
    // Sent inside the slot, so it leaves before the method's own reply. A caller must already be
    // listening on the path it worked out from its token.
    connection().send(answer);
    return QDBusObjectPath(path);
}

DesktopServicesRecorder::DesktopServicesRecorder()
{
    // Qt calls the slot by its name, "open", so renaming the slot breaks this without a compile
    // error.
    for (const char* scheme : {"https", "file"}) {
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
}

DesktopServicesRecorder::~DesktopServicesRecorder()
{
    // Qt keeps a pointer to the handler, so both schemes are handed back before this object is
    // gone.
    for (const char* scheme : {"https", "file"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

} // namespace lumeno::testing
