// The test environment itself: when these fail, every desktop test would
// fail for a reason that has nothing to do with Lumeno.
#include "PrivateBus.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;
using lumeno::testing::XvfbServer;

TEST(DesktopTestSupport, PrivateBusTakesConnectionsAndStopsForEveryPeer)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    QDBusConnection first = bus.connect("support-first");
    QDBusConnection second = bus.connect("support-second");
    ASSERT_TRUE(first.isConnected());
    ASSERT_TRUE(first.registerService("org.lumeno.SupportTest"));
    // The second connection asks the bus, which shows that both reach the same daemon and that the
    // name is visible to more than its owner.
    EXPECT_TRUE(second.interface()->isServiceRegistered("org.lumeno.SupportTest").value());

    bus.stop();
    // Looks the connection up by name; stop() has removed that name, so Qt gives back an
    // unconnected object.
    EXPECT_FALSE(QDBusConnection(QStringLiteral("support-first")).isConnected());
}

TEST(DesktopTestSupport, XvfbReportsTheDisplayItPicked)
{
    XvfbServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    EXPECT_EQ(server.displayName().front(), ':');
}

TEST(DesktopTestSupport, WaitUntilRunsTheEventLoopAndGivesUpAtTheDeadline)
{
    bool fired = false;
    // The timer fires only while an event loop runs, and nothing but waitUntil runs one here.
    QTimer::singleShot(20, [&fired] { fired = true; });
    EXPECT_TRUE(waitUntil([&fired] { return fired; }));
    // This condition never holds, so only the 50 ms deadline can end the wait.
    EXPECT_FALSE(waitUntil([] { return false; }, std::chrono::milliseconds(50)));
}

} // namespace
