// The test environment itself: when these fail, every desktop test would
// fail for a reason that has nothing to do with Lumeno.
#include "HeadlessSway.h"
#include "PrivateBus.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using lumeno::testing::HeadlessSway;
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
    // A name registered through one connection and seen through the other shows that both reached
    // the same daemon.
    ASSERT_TRUE(first.registerService("org.lumeno.SupportTest"));
    EXPECT_TRUE(second.interface()->isServiceRegistered("org.lumeno.SupportTest").value());

    bus.stop();
    // Looks the connection up afresh: stop() has removed this name from Qt's list, so the new
    // object stands for no open connection.
    EXPECT_FALSE(QDBusConnection(QStringLiteral("support-first")).isConnected());
}

TEST(DesktopTestSupport, XvfbReportsTheDisplayItPicked)
{
    XvfbServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    // A local X display name is a colon and a number, such as ":1"; the test can't know the number
    // in advance.
    EXPECT_EQ(server.displayName().front(), ':');
}

TEST(DesktopTestSupport, HeadlessSwayRunsItsClientsAsAnOrdinaryUser)
{
    HeadlessSway sway;
    ASSERT_TRUE(sway.running()) << "sway did not start:\n" << sway.log("sway");
    struct stat runtime {};
    // The folder's owner is the session's user, so this uid is also what the id check at the end
    // compares with.
    ASSERT_EQ(::stat(sway.runtimeDirectory().c_str(), &runtime), 0);
    EXPECT_NE(runtime.st_uid, 0u) << "the session must not belong to root";

    // A client of the session reaches the compositor and sees its output,
    // and runs as the session's user.
    EXPECT_EQ(sway.run({"/usr/bin/swaymsg", "-t", "get_outputs", "--raw"}, "outputs"), 0) << sway.log("outputs");
    // 1280 is the width of the output the fixture configures.
    EXPECT_NE(sway.log("outputs").find("\"width\": 1280"), std::string::npos) << sway.log("outputs");
    EXPECT_EQ(sway.run({"/bin/sh", "-c", "test \"$(id -u)\" = " + std::to_string(runtime.st_uid)}, "id"), 0);
}

TEST(DesktopTestSupport, WaitUntilRunsTheEventLoopAndGivesUpAtTheDeadline)
{
    bool fired = false;
    // The timer fires only while an event loop runs, so the flag turns true only if waitUntil()
    // processes events between its checks.
    QTimer::singleShot(20, [&fired] { fired = true; });
    EXPECT_TRUE(waitUntil([&fired] { return fired; }));
    EXPECT_FALSE(waitUntil([] { return false; }, std::chrono::milliseconds(50)));
}

} // namespace
