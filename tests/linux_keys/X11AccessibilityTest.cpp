#include "XvfbServer.h"

#include "platform/linux/x11/X11Accessibility.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

using testing::XvfbServer;

struct TrustCase {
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
    X11Accessibility accessibility(SessionEnvironment{.display = display,
                                                      .waylandDisplay = given.waylandDisplay,
                                                      .sessionType = given.sessionType,
                                                      .currentDesktop = std::nullopt});

    EXPECT_EQ(accessibility.isProcessTrusted(), given.trusted);
    EXPECT_EQ(accessibility.isProcessTrustedWithPrompt(), given.trusted);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, AccessibilityTrust,
    ::testing::Values(TrustCase{"X11Session", "x11", std::nullopt, true, true},
                      TrustCase{"UnnamedSessionWithX", std::nullopt, std::nullopt, true, true},
                      TrustCase{"WaylandSessionWithXwayland", "wayland", std::nullopt, true, false},
                      TrustCase{"WaylandDisplaySet", "x11", "wayland-0", true, false},
                      TrustCase{"X11SessionWithoutServer", "x11", std::nullopt, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(AccessibilityTrustWithoutDisplay, IsNotTrusted)
{
    X11Accessibility accessibility(SessionEnvironment{
        .display = std::nullopt, .waylandDisplay = std::nullopt, .sessionType = "x11", .currentDesktop = std::nullopt});
    EXPECT_FALSE(accessibility.isProcessTrusted());
}

} // namespace
} // namespace lumeno::platform
