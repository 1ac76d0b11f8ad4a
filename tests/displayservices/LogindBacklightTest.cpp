// A backlight whose sysfs file the user may not write is set through logind.
// Runs against a private dbus-daemon with a stand-in logind on it.

#include "displayservices/BrightnessLibrary.h"

#include "PrivateSystemBus.h"
#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace lumeno::displayservices;
using lumeno::testing::PrivateSystemBus;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

// Each test creates its PrivateSystemBus before it calls load(): the bus constructor points
// DBUS_SYSTEM_BUS_ADDRESS at the private daemon, and that has to be in place before the library
// looks for the system bus.
class LogindBacklightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        laptop = lumeno::testing::makeLaptop(sysfs);
        // Mode 0444 makes a direct write fail for an unprivileged user, which is what sends
        // setBrightness to logind.
        fs::permissions(laptop.backlight / "brightness", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // Each call replaces the library with a fresh one. Tests call it once and then go on through
    // the library member, so that state such as what was already logged carries over.
    BrightnessLibrary& load()
    {
        library = std::make_unique<BrightnessLibrary>(DisplaySettings{sysfs.root(), "/nonexistent/libddcutil.so.4"},
                                                      [this](const std::string& line) { logged.push_back(line); });
        return *library;
    }

    SysfsFixture sysfs;
    lumeno::testing::Laptop laptop;
    std::unique_ptr<BrightnessLibrary> library;
    std::vector<std::string> logged;
};

TEST_F(LogindBacklightTest, AWriteTheFileRefusesGoesToLogindWithTheRawValue)
{
    PrivateSystemBus bus(sysfs.root());
    ASSERT_TRUE(bus.running());
    ASSERT_TRUE(bus.startLogind(false));
    EXPECT_EQ(load().setBrightness(95, 0.5f), BrightnessStatus::success);
    EXPECT_EQ(library->setBrightness(95, 0.0625f), BrightnessStatus::success);
    EXPECT_EQ(bus.logindCalls(), "backlight intel_backlight 505\nbacklight intel_backlight 72\n");
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "400\n");
}

TEST_F(LogindBacklightTest, WhenLogindRefusesTheWriteFails)
{
    PrivateSystemBus bus(sysfs.root());
    ASSERT_TRUE(bus.running());
    ASSERT_TRUE(bus.startLogind(true));
    EXPECT_EQ(load().setBrightness(95, 0.5f), BrightnessStatus::writeFailed);
    EXPECT_EQ(library->setBrightness(95, 0.6f), BrightnessStatus::writeFailed);
    EXPECT_EQ(bus.logindCalls(), "backlight intel_backlight 505\nbacklight intel_backlight 604\n");
    // What logind said reaches the log once, and lumeno-displays' description.
    const std::string said = "org.freedesktop.DBus.Error.AccessDenied: Not in the active session";
    // Two refused writes leave one line: the same failure is not logged again for the second
    // value.
    EXPECT_EQ(logged, std::vector<std::string>{"intel_backlight: cannot set brightness (logind: " + said + ")"});
    const auto inspection = library->inspect(95);
    ASSERT_TRUE(inspection && inspection->logindFailure);
    EXPECT_EQ(inspection->logindFailure->describe(), said);
}

TEST_F(LogindBacklightTest, WithoutLogindOnTheBusTheWriteFails)
{
    PrivateSystemBus bus(sysfs.root());
    ASSERT_TRUE(bus.running());
    EXPECT_EQ(load().setBrightness(95, 0.5f), BrightnessStatus::writeFailed);
    // Nothing owns logind's name here, since startLogind was not called, so the daemon itself
    // answers with ServiceUnknown.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos) << logged[0];
    float value = 0.0f;
    EXPECT_EQ(library->brightness(95, value), BrightnessStatus::success); // reading needs no one
}

TEST_F(LogindBacklightTest, AWritableFileIsWrittenDirectly)
{
    PrivateSystemBus bus(sysfs.root());
    ASSERT_TRUE(bus.running());
    ASSERT_TRUE(bus.startLogind(false));
    fs::permissions(laptop.backlight / "brightness", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(load().setBrightness(95, 0.5f), BrightnessStatus::success);
    // A direct write carries no newline, so this also differs from the fixture's initial text,
    // "400\n".
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "505");
    EXPECT_EQ(bus.logindCalls(), "");
}

} // namespace
