/*
 * Checks when X11Accessibility reports the process as trusted, against X servers the tests start
 * themselves. A table of session descriptions covers the decision: trust is expected where the
 * session is X11 or unnamed, no Wayland display is set and the server answers. Further tests keep
 * one XServerLink and ask again: the answers must come over the same socket, and must turn false
 * once the server is killed.
 */
#include "XvfbServer.h"

#include "platform/linux/x11/X11Accessibility.h"
#include "platform/linux/x11/XServerLink.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lumeno::platform {
namespace {

using testing::XvfbServer;

struct TrustCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::optional<std::string> sessionType;
    std::optional<std::string> waylandDisplay;
    bool useRunningServer;
    bool trusted;
};

class AccessibilityTrust : public ::testing::TestWithParam<TrustCase> {
protected:
    XvfbServer server;
};

TEST_P(AccessibilityTrust, FollowsTheSessionAndTheServer)
{
    ASSERT_TRUE(server.running());
    const TrustCase& given = GetParam();
    // A display number nobody serves stands for an X server that went away.
    const std::string display = given.useRunningServer ? server.displayName() : ":9999";
    XServerLink link(display);
    X11Accessibility accessibility(SessionEnvironment{.display = display,
                                                      .waylandDisplay = given.waylandDisplay,
                                                      .sessionType = given.sessionType,
                                                      .currentDesktop = std::nullopt},
                                   link);

    EXPECT_EQ(accessibility.isProcessTrusted(), given.trusted);
    // The prompting variant must give the same answer as the plain one in each case.
    EXPECT_EQ(accessibility.isProcessTrustedWithPrompt(), given.trusted);
}

// The last three cases each change one thing in X11Session: the session type, the Wayland display
// or the server. Each change alone must be enough to lose trust.
INSTANTIATE_TEST_SUITE_P(
    Sessions, AccessibilityTrust,
    ::testing::Values(TrustCase{"X11Session", "x11", std::nullopt, true, true},
                      TrustCase{"UnnamedSessionWithX", std::nullopt, std::nullopt, true, true},
                      TrustCase{"WaylandSessionWithXwayland", "wayland", std::nullopt, true, false},
                      TrustCase{"WaylandDisplaySet", "x11", "wayland-0", true, false},
                      TrustCase{"X11SessionWithoutServer", "x11", std::nullopt, false, false}),
    [](const auto& info) { return info.param.name; });

SessionEnvironment x11Session(const std::string& display)
{
    return SessionEnvironment{
        .display = display, .waylandDisplay = std::nullopt, .sessionType = "x11", .currentDesktop = std::nullopt};
}

// The socket behind the link's connection: a new connection is a new socket.
ino_t socketOf(XServerLink& link)
{
    // Compares inodes because a descriptor number can be reused after a reconnect. Without a
    // connection the result is 0, so callers must rule out 0 before comparing two results.
    struct stat status {};
    const XcbConnection* connection = link.connection();
    return connection && ::fstat(connection->fileDescriptor(), &status) == 0 ? status.st_ino : 0;
}

TEST(AccessibilityTrustOverTime, IsAskedOnOneStandingConnection)
{
    XvfbServer server;
    ASSERT_TRUE(server.running());
    XServerLink link(server.displayName());
    X11Accessibility accessibility(x11Session(server.displayName()), link);
    // Asked once before the socket is noted, so a connection opened by this first question still
    // counts as the standing one.
    ASSERT_TRUE(accessibility.isProcessTrusted());
    const ino_t standing = socketOf(link);
    ASSERT_NE(standing, 0u);
    for (int check = 0; check < 3; ++check) {
        EXPECT_TRUE(accessibility.isProcessTrusted());
    }
    EXPECT_EQ(socketOf(link), standing) << "asked again on a new connection";
}

TEST(AccessibilityTrustOverTime, EndsWhenTheServerGoesAway)
{
    XvfbServer server;
    ASSERT_TRUE(server.running());
    XServerLink link(server.displayName());
    X11Accessibility accessibility(x11Session(server.displayName()), link);
    // Trusted first, so the refusal below can only come from the killed server and not from the
    // setup.
    ASSERT_TRUE(accessibility.isProcessTrusted());
    server.kill();
    EXPECT_FALSE(accessibility.isProcessTrusted()) << "a server that went away still counted";
}

TEST(AccessibilityTrustWithoutDisplay, IsNotTrusted)
{
    // The session type still says x11, which leaves the absent display as the reason for the
    // refusal.
    XServerLink link(std::nullopt);
    X11Accessibility accessibility(SessionEnvironment{.display = std::nullopt,
                                                      .waylandDisplay = std::nullopt,
                                                      .sessionType = "x11",
                                                      .currentDesktop = std::nullopt},
                                   link);
    EXPECT_FALSE(accessibility.isProcessTrusted());
}

} // namespace
} // namespace lumeno::platform
