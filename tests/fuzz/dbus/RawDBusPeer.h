#pragma once

#include <dbus/dbus.h>

#include <QSocketNotifier>
#include <QString>

#include <memory>
#include <optional>

namespace lumeno::fuzzing {

// A peer that speaks libdbus directly to a QDBusServer in this process.
// What it sends reaches Qt as bytes on a socket, through the same reading,
// validation and demarshalling as a message from any other program.
class RawDBusPeer {
public:
    // Connects and authenticates, running Qt's event loop meanwhile;
    // connected() tells whether that worked.
    explicit RawDBusPeer(const QString& address);
    ~RawDBusPeer();
    RawDBusPeer(const RawDBusPeer&) = delete;
    RawDBusPeer& operator=(const RawDBusPeer&) = delete;

    bool connected() const;

    // Sends the call and runs Qt's event loop until the answer is back: the
    // answer's message type (a method return or an error), or absent if the
    // connection broke first.
    std::optional<int> call(DBusMessage& message);

private:
    // Reads what arrived and hands it to libdbus (replies complete their
    // pending calls; signals from the other side are dropped).
    void readAvailable();

    struct ConnectionRelease {
        void operator()(DBusConnection* connection) const;
    };
    std::unique_ptr<DBusConnection, ConnectionRelease> connection;
    // Wakes Qt's event loop when the other side answers.
    std::unique_ptr<QSocketNotifier> readable;
};

} // namespace lumeno::fuzzing
