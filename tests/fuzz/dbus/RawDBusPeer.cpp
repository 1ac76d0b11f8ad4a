/*
 * Opens a private libdbus connection to the given address and exchanges messages over it on the
 * calling thread, pumping Qt's event loop whenever it has to wait. The constructor ends either
 * with an authenticated connection and a notifier on its socket, or with no connection, so that
 * connected() is false. call() relies on that notifier to wake its wait and on readAvailable() to
 * turn arrived bytes into a completed pending call.
 */
#include "RawDBusPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace lumeno::fuzzing {

namespace {

struct PendingCallRelease {
    void operator()(DBusPendingCall* pending) const { dbus_pending_call_unref(pending); }
};

struct MessageRelease {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};

constexpr int authenticationSeconds = 10;

} // namespace

void RawDBusPeer::ConnectionRelease::operator()(DBusConnection* connection) const
{
    // libdbus requires a private connection to be closed before its last reference is dropped; the
    // unref alone does not close it.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

RawDBusPeer::RawDBusPeer(const QString& address)
{
    DBusError error;
    dbus_error_init(&error);
    connection.reset(dbus_connection_open_private(address.toUtf8().constData(), &error));
    dbus_error_free(&error);
    if (!connection) {
        return;
    }
    // Not ours to end the process when the server hangs up.
    dbus_connection_set_exit_on_disconnect(connection.get(), false);
    // The server authenticates on Qt's D-Bus thread; ours goes on here.
    const QDeadlineTimer deadline(authenticationSeconds * 1000);
    while (!dbus_connection_get_is_authenticated(connection.get()) && connected() && !deadline.hasExpired()) {
        dbus_connection_read_write(connection.get(), 10);
        QCoreApplication::processEvents();
    }
    int socket = -1;
    if (!dbus_connection_get_is_authenticated(connection.get()) ||
        !dbus_connection_get_socket(connection.get(), &socket)) {
        connection.reset();
        return;
    }
    readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
}

RawDBusPeer::~RawDBusPeer() = default;

bool RawDBusPeer::connected() const
{
    return connection && dbus_connection_get_is_connected(connection.get());
}

void RawDBusPeer::readAvailable()
{
    dbus_connection_read_write(connection.get(), 0);
    // One dispatch handles at most one message, so a reply queued behind others is reached only by
    // repeating until nothing remains.
    while (dbus_connection_dispatch(connection.get()) == DBUS_DISPATCH_DATA_REMAINS) {
    }
}

std::optional<int> RawDBusPeer::call(DBusMessage& message)
{
    if (!connected()) {
        return std::nullopt;
    }
    DBusPendingCall* sent = nullptr;
    // libdbus can return true and still leave the pending call null when the connection is already
    // closed, so both are tested.
    if (!dbus_connection_send_with_reply(connection.get(), &message, &sent, DBUS_TIMEOUT_INFINITE) ||
        sent == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<DBusPendingCall, PendingCallRelease> pending(sent);
    dbus_connection_flush(connection.get());
    // No deadline of our own: an answer that never comes is the fuzzer's
    // timeout, and a finding.
    for (readAvailable(); !dbus_pending_call_get_completed(pending.get()); readAvailable()) {
        // Checked before the wait below, which has no time limit and could otherwise sleep on
        // after a hang-up.
        if (!connected()) {
            return std::nullopt;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const std::unique_ptr<DBusMessage, MessageRelease> reply(dbus_pending_call_steal_reply(pending.get()));
    return reply ? std::optional<int>(dbus_message_get_type(reply.get())) : std::nullopt;
}

} // namespace lumeno::fuzzing
