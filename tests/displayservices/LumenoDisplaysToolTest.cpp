/*
 * Runs the lumeno-displays program as a child process and checks its exit status and its output.
 * Each run gets the fixture's sysfs tree, a fake ddcutil library and a description of the monitors
 * through environment variables, so no real display is involved. Changes to the backlight file
 * stay in the fixture between runs of one test. The statuses expected are 0 for success, 1 when
 * some display could not be read or set, 2 when there are no displays and 64 for wrong usage.
 */
#include "ChildProcess.h"
#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

namespace {

using lumeno::testing::ChildProcess;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::SysfsFixture;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto patience = 60s; // a sanitizer build starting a program

struct Outcome {
    int exitStatus = -1;
    std::string output;
};

class LumenoDisplaysToolTest : public ::testing::Test {
protected:
    // The monitors text has one entry per monitor, separated by commas: "5:30:100:answers" is the
    // one on i2c-5, at 30 of 100, that answers. The program's path goes in front of the arguments,
    // as argv[0].
    Outcome run(std::vector<std::string> arguments, const std::string& monitors = "")
    {
        arguments.insert(arguments.begin(), LUMENO_DISPLAYS_TOOL);
        ChildProcess tool(arguments, {{"LUMENO_SYSFS_ROOT", sysfs.root().string()},
                                      {"LUMENO_DDC_LIBRARY", LUMENO_FAKE_DDCUTIL},
                                      {"LUMENO_FAKE_DDC_MONITORS", monitors}});
        Outcome outcome;
        outcome.exitStatus = tool.waitForExit(outcome.output, patience);
        return outcome;
    }
    // The laptop with two monitors on its HDMI and DP ports.
    void makeDockedLaptop()
    {
        laptop = lumeno::testing::makeLaptop(sysfs);
        // Three levels up from the panel's connector folder, past the card and drm folders, is the
        // GPU's device folder, where the new connectors belong. Their adapters are 5 and 6, the
        // numbers the monitors texts refer to.
        const fs::path gpu = laptop.panel.parent_path().parent_path().parent_path();
        const auto edid = [](std::uint32_t serial) { return SysfsFixture::makeEdid("DEL", 1, serial); };
        sysfs.addI2cAdapter(sysfs.addConnector(gpu, 0, "DP-1", ConnectorSetup().withEdid(edid(1))), 5, "dpb");
        sysfs.addI2cAdapter(sysfs.addConnector(gpu, 0, "DP-2", ConnectorSetup().withEdid(edid(2))), 6, "dpc");
    }

    SysfsFixture sysfs;
    lumeno::testing::Laptop laptop;
};

TEST_F(LumenoDisplaysToolTest, SaysPlainlyWhenThereAreNoDisplays)
{
    Outcome outcome = run({});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_THAT(outcome.output, HasSubstr("No displays found"));
    EXPECT_THAT(outcome.output, HasSubstr("does not exist (no graphics driver is loaded)"));

    sysfs.addConnector(sysfs.addGpu("0000:00:02.0"), 0, "HDMI-A-1", ConnectorSetup().withStatus("disconnected"));
    outcome = run({});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_THAT(outcome.output, HasSubstr("No displays found: nothing is connected under"));
}

TEST_F(LumenoDisplaysToolTest, ListsEachDisplayWithItsBrightnessOrWhyItCannotBeRead)
{
    makeDockedLaptop();
    Outcome outcome = run({}, "5:30:100:answers,6:50:100:no-permission");
    EXPECT_EQ(outcome.exitStatus, 1);
    // Raw 400 is (400 - 10) / 990 = 39.4%, so 39% shows that the lowest step of 10 counts as zero;
    // a plain 400 / 1000 would print 40%.
    EXPECT_THAT(outcome.output,
                HasSubstr("0x0000005f  card0-eDP-1  built-in panel, backlight intel_backlight  main  39%\n"));
    // The first hex digit is 8 to f, so this id has its top bit set, unlike the panel's 0x5f.
    // MatchesRegex has to match the whole output, hence the .* at both ends.
    EXPECT_THAT(outcome.output, MatchesRegex(".*0x[89a-f][0-9a-f]{7}  card0-DP-1  +monitor, DDC/CI on i2c-5  +30%\n.*"));
    EXPECT_THAT(outcome.output, MatchesRegex(".*card0-DP-2 .* no permission for /dev/i2c-6: install the udev rule\n.*"));
}

TEST_F(LumenoDisplaysToolTest, ExplainsMonitorsThatDoNotAnswer)
{
    makeDockedLaptop();
    Outcome outcome = run({}, "5:30:100:refuses,6:50:100:answers");
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_THAT(outcome.output, HasSubstr("monitor does not answer DDC/CI"));
    EXPECT_THAT(outcome.output, HasSubstr("50%"));
}

TEST_F(LumenoDisplaysToolTest, SetWritesOneValueToEveryDisplay)
{
    makeDockedLaptop();
    Outcome outcome = run({"set", "45%"}, "5:30:100:answers,6:50:100:answers");
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.output;
    // 10 + 0.45 * 990 is 455.5, but 0.45 as a float lies slightly below 0.45, so the nearer whole
    // number is 455.
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "455");
    EXPECT_THAT(outcome.output, HasSubstr("card0-eDP-1"));
    EXPECT_THAT(outcome.output, Not(HasSubstr("monitor does not answer")));
    // Counts the lines that report success, one each for the panel and the two monitors.
    std::size_t reported = 0;
    for (std::size_t at = outcome.output.find("set to 45%"); at != std::string::npos;
         at = outcome.output.find("set to 45%", at + 1)) {
        ++reported;
    }
    EXPECT_EQ(reported, 3u);

    // One monitor that refuses makes the status 1 but does not keep the panel from being set: 10 +
    // 0.25 * 990 = 257.5, written as 258.
    outcome = run({"set", "0.25"}, "5:30:100:answers,6:50:100:refuses");
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "258");
    EXPECT_THAT(outcome.output, HasSubstr("monitor does not answer DDC/CI"));
}

TEST_F(LumenoDisplaysToolTest, WrongUsageIsRefusedWithoutTouchingAnything)
{
    makeDockedLaptop();
    // "nan" needs its own case because it compares false with both ends of the range, so a test
    // for too small or too large would miss it.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"set"}, {"set", "1.5"}, {"set", "-3%"}, {"set", "nan"}, {"set", "half"}, {"brighter"}, {"set", "1", "2"}}) {
        EXPECT_EQ(run(arguments).exitStatus, 64) << arguments.back();
    }
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "400\n");
}

} // namespace
