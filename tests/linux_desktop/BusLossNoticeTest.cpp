/*
 * Stops a private message bus under an open connection and checks that exactly one log line comes
 * of it. The notice writes through a Logger into a sink that keeps lines in memory; the test waits
 * for the notice to report the loss before it reads them.
 */
#include "platform/linux/bus/BusLossNotice.h"

#include "PrivateBus.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumeno::platform::BusLossNotice;
using lumeno::platform::Logger;
using lumeno::platform::LogRecord;
using lumeno::platform::LogSink;
using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;

class RecordingSink final : public LogSink {
public:
    void write(const LogRecord& record) override { lines.emplace_back(record.message); }
    std::vector<std::string> lines;
};

// A connection of Lumeno's own, which the bus fixture does not close before
// the daemon goes: it finds out as Lumeno would.
class OwnConnection {
public:
    explicit OwnConnection(const PrivateBus& bus)
        : connection(QDBusConnection::connectToBus(QString::fromStdString(bus.address()), name))
    {
    }
    ~OwnConnection()
    {
        // Qt closes a named connection only when no QDBusConnection object refers to it any more,
        // so the member lets go before the name is removed.
        connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    static constexpr QLatin1StringView name{"lumeno-loss-test"};
    QDBusConnection connection;
};

TEST(BusLossNotice, ABusThatGoesAwayIsLoggedOnce)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    RecordingSink sink;
    OwnConnection own(bus);
    ASSERT_TRUE(own.connection.isConnected());
    // The notice builds its line from these texts: "session" and "the tray icon goes." become
    // "Lost the session bus; the tray icon goes."
    BusLossNotice notice(own.connection, "session", "the tray icon goes.", Logger(sink, "org.lumeno.Lumeno", "platform"));
    EXPECT_FALSE(notice.lost());

    bus.stop();

    ASSERT_TRUE(waitUntil([&] { return notice.lost(); }));
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines.front(), "Lost the session bus; the tray icon goes.");
}

} // namespace
