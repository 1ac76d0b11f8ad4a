// The session bus restarted under a running Lumeno: its connection finds the
// new bus at the same address and its name is claimed there again.
#include "platform/linux/bus/BusAddressWatch.h"
#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/desktop/SingleInstance.h"

#include "PrivateBus.h"
#include "WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using lumeno::platform::BusAddressWatch;
using lumeno::platform::Logger;
using lumeno::platform::LogRecord;
using lumeno::platform::LogSink;
using lumeno::platform::SessionConnection;
using lumeno::platform::SingleInstance;
using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;

constexpr const char* identifier = "org.lumeno.Lumeno";

class RecordingSink final : public LogSink {
public:
    void write(const LogRecord& record) override { lines.emplace_back(record.message); }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    long count(const std::string& text) const
    {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// Asks for the name without queueing, blocking, so that nothing of the
// test's loop (where Lumeno's side reconnects) runs meanwhile.
bool takeName(QDBusConnection& bus)
{
    QDBusMessage request = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("RequestName"));
    // Flag 0x4 tells the bus not to queue the caller, so a name already taken is refused at once.
    // The bus expects an unsigned 32-bit number here, hence the suffix.
    request << QString::fromLatin1(identifier) << 0x4u;
    const QDBusMessage reply = bus.call(request, QDBus::Block);
    // Code 1 means that the caller is now the primary owner. An error reply fails the first test,
    // whatever its arguments are.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toUInt() == 1;
}

TEST(SessionConnection, ARestartedBusIsConnectedAgainAndTheNameClaimedThere)
{
    struct Case {
        const char* name;
        // Whether the observer takes the name on the new bus before the session side has
        // reconnected.
        bool rivalTakesTheName;
        SingleInstance::Claim reclaimed;
    };
    const Case cases[] = {
        {"the name is free", false, SingleInstance::Claim::primary},
        {"another Lumeno took it meanwhile", true, SingleInstance::Claim::alreadyRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        ASSERT_TRUE(bus.running());
        RecordingSink sink;
        SessionConnection session(QString::fromStdString(bus.address()), Logger(sink, identifier, "platform"));
        SingleInstance instance(session.current(), identifier);
        ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
        // From here on a new connection makes the instance claim its name again and report the
        // result through onReclaimed. The first claim was made directly and is not reported there.
        instance.follow(session);
        // Stays empty until a report comes, which keeps "never reconnected" apart from every
        // result a claim can have.
        std::optional<SingleInstance::Claim> reclaimed;
        instance.onReclaimed = [&](SingleInstance::Claim claim) { reclaimed = claim; };
        int changes = 0;
        QObject::connect(&session, &SessionConnection::changed, [&] { ++changes; });

        bus.restart();
        ASSERT_TRUE(bus.running());
        QDBusConnection observer = bus.connect(QStringLiteral("observer"));
        if (c.rivalTakesTheName) {
            // Nobody owns the name on a fresh bus, so this succeeds only if it comes before the
            // instance's own new claim.
            ASSERT_TRUE(takeName(observer));
        }

        ASSERT_TRUE(waitUntil([&] { return reclaimed.has_value(); })) << "never reconnected";
        EXPECT_EQ(*reclaimed, c.reclaimed);
        // The loss and the reconnection together raise the signal once.
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(session.current().isConnected());
        EXPECT_EQ(sink.count("Lost the session bus"), 1);
        EXPECT_EQ(sink.count("Reconnected to the session bus"), 1);
        // Only a process that holds the name calls itself the running Lumeno.
        const bool ours = c.reclaimed == SingleInstance::Claim::primary;
        // With the name lost to the rival, the instance must not list itself, though its process
        // is running and connected.
        EXPECT_EQ(instance.runningInstances(identifier).size(), ours ? 1u : 0u);
        if (ours) {
            // This check tells something only when the rival stayed out: the observer lives in the
            // same process, so its claim would show the same process id.
            EXPECT_EQ(observer.interface()->servicePid(QString::fromLatin1(identifier)).value(),
                      static_cast<uint>(::getpid()));
        }
    }
}

// A bus started anew has a new guid, and connecting with the old one fails, so an address kept for
// reconnecting must not carry it. The key goes together with its comma, whether it stands first or
// last, and from each of two addresses parted by a semicolon.
TEST(SessionConnection, ABusIdentityIsLeftOutOfTheAddressToConnectAgain)
{
    struct Case {
        const char* address;
        const char* without;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
        {"unix:path=/tmp/x/bus,guid=0123abcd", "unix:path=/tmp/x/bus"},
        {"unix:guid=0123abcd,abstract=/tmp/dbus-A", "unix:abstract=/tmp/dbus-A"},
        {"unix:abstract=/tmp/a,guid=1;tcp:host=localhost,port=1,guid=2", "unix:abstract=/tmp/a;tcp:host=localhost,port=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionConnection::withoutGuid(QString::fromLatin1(c.address)).toStdString(), c.without);
    }
}

// Only a socket file can be waited for through its folder; every other
// address is tried on a timer.
TEST(BusAddressWatch, OnlyASocketPathIsWatchedAsAFile)
{
    struct Case {
        const char* address;
        // Empty where there is no file to wait for: an abstract socket, a relative path, a TCP
        // address or no address.
        std::optional<const char*> socket;
    };
    // The path is found whether it stands before or after the guid, and its escapes are decoded,
    // "%20" to a space. Of two addresses the first one's path is taken.
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:path=/tmp/a%20b/bus,guid=0123abcd", "/tmp/a b/bus"},
        {"unix:guid=0123abcd,path=/tmp/x/bus;unix:path=/tmp/y/bus", "/tmp/x/bus"},
        {"unix:abstract=/tmp/dbus-A,guid=0123abcd", std::nullopt},
        {"unix:path=relative/bus", std::nullopt},
        {"tcp:host=localhost,port=1234", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const std::optional<QString> socket = BusAddressWatch::socketPath(QString::fromLatin1(c.address));
        // Stops the test on a mismatch, so that below a path found also means a path expected, and
        // c.socket can be read.
        ASSERT_EQ(socket.has_value(), c.socket.has_value());
        if (socket) {
            EXPECT_EQ(socket->toStdString(), *c.socket);
        }
    }
}

} // namespace
