/*
 * Runs the brightness library against a sysfs tree on disk and a fake libddcutil, so no real panel
 * or monitor takes part. Backlight tests change the files and see the result within the call.
 * Monitor calls are answered from what a worker has learnt so far, so those tests usually call
 * refresh and settle before they read. Where timing matters they hold the fake's detection or
 * writes, act while the worker is stuck, then release it and settle again.
 */
#include "displayservices/BrightnessLibrary.h"
#include "displayservices/ConnectorScanner.h"

#include "FakeDdcutilControl.h"
#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace lumeno::displayservices;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The same limit in two forms: a duration for the library's deadline and plain milliseconds for
// the fake's wait functions. Keep the two equal.
constexpr auto patience = 10s; // real worker threads; sanitizer builds are slow
constexpr int patienceMs = 10000;

class BrightnessLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { fake_ddc_reset(); }
    void TearDown() override
    {
        // Destroying the library waits for the monitors' workers; one left
        // held by a test that stopped at a failed assertion must not turn
        // the failure into a hang.
        fake_ddc_hold_detection(0);
        fake_ddc_hold_writes(0);
        // The library has to go before the counters are read, since handles it still holds would
        // count as open. The reset comes last because it would wipe the counts.
        library.reset();
        EXPECT_EQ(fake_ddc_open_handles(), 0);
        EXPECT_EQ(fake_ddc_unsilenced_calls(), 0);
        fake_ddc_reset();
    }

    // Replaces the library of an earlier call, so a test can load again after changing what is
    // only learnt with the display. The tree must hold the displays wanted by the time they are
    // first asked for.
    BrightnessLibrary& load(std::string ddcLibrary = LUMENO_FAKE_DDCUTIL)
    {
        library = std::make_unique<BrightnessLibrary>(DisplaySettings{sysfs.root(), std::move(ddcLibrary)});
        return *library;
    }
    // Finds the id with a scan of its own, so it works before a library is loaded. A connector
    // that isn't there fails the test and gives 0, an id the library doesn't know.
    lumeno::platform::DisplayID idOf(const std::string& directoryName)
    {
        SysfsRoot root(sysfs.root());
        for (const DrmConnector& c : ConnectorScanner(root).scan().value_or(std::vector<DrmConnector>{})) {
            if (c.directoryName() == directoryName) {
                return c.id;
            }
        }
        ADD_FAILURE() << "no connector " << directoryName;
        return 0;
    }
    bool settle() { return library->waitUntilSettled(std::chrono::steady_clock::now() + patience); }
    // Folds every status but success into nullopt. Tests that care why a read failed call the
    // library's brightness directly.
    std::optional<float> read(lumeno::platform::DisplayID id)
    {
        float value = -1.0f;
        return library->brightness(id, value) == BrightnessStatus::success ? std::optional(value) : std::nullopt;
    }

    SysfsFixture sysfs;
    std::unique_ptr<BrightnessLibrary> library;
};

// ---- built-in panels

TEST_F(BrightnessLibraryTest, ReadsTheLaptopPanelAndWritesTheNearestRawStep)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    sysfs.write(laptop.backlight / "max_brightness", "7\n");
    sysfs.write(laptop.backlight / "actual_brightness", "3\n");
    load();
    // The raw scale runs from its floor of 1 to 7.
    EXPECT_EQ(read(95), 2.0f / 6.0f);

    struct Case {
        float value;
        const char* written;
    };
    // A level is spread over the six steps above the floor and rounded: 0.5 gives 1 + 3 = 4, 0.2
    // gives 2.2 and so 2, and 0.0625 gives 1.375 and so 1. Negative zero equals zero and must not
    // be refused as below the range.
    const Case cases[] = {{0.5f, "4"}, {0.2f, "2"}, {0.0f, "1"}, {-0.0f, "1"}, {1.0f, "7"}, {0.0625f, "1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(library->setBrightness(95, c.value), BrightnessStatus::success) << c.value;
        EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), c.written) << c.value;
    }
}

// No level switches a backlight off: the bottom of the shared level is each
// kind's lowest lit value, and one step up from there is a real step.
TEST_F(BrightnessLibraryTest, TheLowestLevelKeepsEveryKindOfBacklightLit)
{
    struct Case {
        const char* name;
        std::optional<const char*> type; // absent: no type file
        const char* maximum;
        float level;
        const char* written;
    };
    // Raw devices have a floor of 1% of the maximum, but at least 1: 19200 gives 192, and 10 gives
    // 1 rather than 0. One step up is then 192 + 0.0625 * 19008 = 1380. Platform devices start at
    // 1, so 1 + 0.0625 * 14 = 1.875 is written as 2. Firmware starts at 0, so 6.25 becomes 6. With
    // a maximum of 1, the value 0 would mean off, so even firmware gets 1 there.
    const Case cases[] = {
        {"raw: 1% of the range", "raw", "19200", 0.0f, "192"},
        {"raw: one step up from the floor", "raw", "19200", 0.0625f, "1380"},
        {"raw: the top", "raw", "19200", 1.0f, "19200"},
        {"raw with a coarse scale", "raw", "10", 0.0f, "1"},
        {"platform: the controller's dimmest step", "platform", "15", 0.0f, "1"},
        {"platform: one step up", "platform", "15", 0.0625f, "2"},
        {"firmware: its dimmest listed level", "firmware", "100", 0.0f, "0"},
        {"firmware: one step up", "firmware", "100", 0.0625f, "6"},
        {"unknown type counts as raw", "oled", "1000", 0.0f, "10"},
        {"no type file counts as raw", std::nullopt, "1000", 0.0f, "10"},
        {"on/off raw", "raw", "1", 0.0f, "1"},
        {"on/off firmware", "firmware", "1", 0.0f, "1"},
        {"on/off halfway", "platform", "1", 0.5f, "1"},
    };
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type) {
            sysfs.write(laptop.backlight / "type", std::string(*c.type) + "\n");
        } else {
            // Removing the file affects only this case, as the next one with a type writes it
            // again.
            sysfs.remove(laptop.backlight / "type");
        }
        sysfs.write(laptop.backlight / "max_brightness", std::string(c.maximum) + "\n");
        load(); // the type is learnt with the display
        EXPECT_EQ(library->setBrightness(95, c.level), BrightnessStatus::success);
        EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), c.written);
    }
}

// What the panel shows reads back as the level it stands for, whoever set it.
TEST_F(BrightnessLibraryTest, ReadingsFollowTheSameScaleAndClampWhatOthersWrote)
{
    struct Case {
        const char* name;
        const char* type;
        const char* maximum;
        const char* actual;
        float level;
    };
    // The level is the distance from the floor over the lit range: for 505 of 1000 that is (505 -
    // 10) / (1000 - 10) = 0.5. Values of 0 and 1200 fall outside 0 to 1 and are clamped. For an
    // on/off device floor and maximum are both 1, so that division would be 0 / 0 and the two
    // states need an answer of their own.
    const Case cases[] = {
        {"the floor is the bottom", "raw", "1000", "10", 0.0f},
        {"below the floor, set by another program", "raw", "1000", "0", 0.0f},
        {"above max_brightness", "raw", "1000", "1200", 1.0f},
        {"the top", "raw", "1000", "1000", 1.0f},
        {"halfway up the lit range", "raw", "1000", "505", 0.5f},
        {"firmware's zero", "firmware", "100", "0", 0.0f},
        {"on/off, on", "raw", "1", "1", 1.0f},
        {"on/off, off", "raw", "1", "0", 0.0f},
    };
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sysfs.write(laptop.backlight / "type", std::string(c.type) + "\n");
        sysfs.write(laptop.backlight / "max_brightness", std::string(c.maximum) + "\n");
        sysfs.write(laptop.backlight / "actual_brightness", std::string(c.actual) + "\n");
        load();
        EXPECT_EQ(read(95), c.level);
    }
}

TEST_F(BrightnessLibraryTest, ValuesThatAreNotBrightnessesAreRefusedAndNothingIsWritten)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    load();
    // NaN is neither below 0 nor above 1, so a check written only as those two comparisons would
    // let it through.
    for (float value : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        -0.01f, 1.01f}) {
        EXPECT_EQ(library->setBrightness(95, value), BrightnessStatus::invalidValue) << value;
    }
    // The library writes numbers without a line end, so the newline shows that this is still the
    // text the fixture put there.
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "400\n");
}

TEST_F(BrightnessLibraryTest, GarbageInTheBacklightGivesAClearFailure)
{
    struct Case {
        const char* name;
        const char* maximum;
        const char* actual;
    };
    // The maximum beyond an int is 2 to the power of 32, which would turn into 0 if it were cut to
    // 32 bits. It has to be refused as a number, not wrapped.
    const Case cases[] = {
        {"maximum of 0", "0\n", "0\n"},
        {"garbage maximum", "lots\n", "10\n"},
        {"garbage actual", "100\n", "\x01\x02"},
        {"negative actual", "100\n", "-5\n"},
        {"maximum beyond an int", "4294967296\n", "10\n"},
        {"empty files", "", ""},
    };
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    // Loaded once for all the cases: the values are read from the files at each call, unlike the
    // type, which is learnt with the display.
    load();
    for (const Case& c : cases) {
        sysfs.write(laptop.backlight / "max_brightness", c.maximum);
        sysfs.write(laptop.backlight / "actual_brightness", c.actual);
        float value = -1.0f;
        EXPECT_EQ(library->brightness(95, value), BrightnessStatus::unreadable) << c.name;
        // A failed read must leave the caller's variable as it was.
        EXPECT_EQ(value, -1.0f) << c.name;
    }
    // A write needs the maximum to work out the raw value, so a bad or absent one stops it before
    // brightness is touched.
    sysfs.write(laptop.backlight / "max_brightness", "0\n");
    EXPECT_EQ(library->setBrightness(95, 0.5f), BrightnessStatus::unreadable);
    sysfs.remove(laptop.backlight / "max_brightness");
    EXPECT_EQ(library->setBrightness(95, 0.5f), BrightnessStatus::unreadable);
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "400\n");
}

// What a backlight offers is read as it is, or refused with the reason said
// once in the log while it lasts, and once more when it is over. A held key
// reads many times a second: the log must not fill up.
TEST_F(BrightnessLibraryTest, BadBacklightValuesAreSaidOnceWhenTheyStartAndOnceWhenTheyEnd)
{
    struct Case {
        const char* name;
        std::optional<const char*> type; // absent: no type file
        std::optional<const char*> maximum;
        std::optional<const char*> actual;
        std::optional<float> level; // absent: unreadable
        const char* reason;        // for an unreadable one
    };
    // The reason is the text expected inside the log line. Control characters appear there as
    // question marks, so a broken file can't put raw bytes in the log. The last three cases have
    // the same numbers: 10 of 1000 is the floor of a raw device and reads 0, while firmware counts
    // from 0 and reads 0.01.
    const Case cases[] = {
        {"max_brightness of 0", "raw", "0\n", "0\n", std::nullopt, "max_brightness is 0"},
        {"not a number", "raw", "1000\n", "abc\n", std::nullopt, "actual_brightness is not a number: \"abc\""},
        {"control characters", "raw", "1000\n", "\x01\x02\n", std::nullopt,
         "actual_brightness is not a number: \"??\""},
        {"empty brightness", "raw", "1000\n", "", std::nullopt, "actual_brightness is empty"},
        {"garbage maximum", "raw", "lots\n", "10\n", std::nullopt, "max_brightness is not a number: \"lots\""},
        {"no actual_brightness", "raw", "1000\n", std::nullopt, std::nullopt, "no readable actual_brightness"},
        {"no max_brightness", "raw", std::nullopt, "10\n", std::nullopt, "no readable max_brightness"},
        {"above max_brightness, clamped", "raw", "1000\n", "1200\n", 1.0f, ""},
        // A device that does not say what it is counts as raw: its floor of
        // 1% reads as the bottom.
        {"no type", std::nullopt, "1000\n", "10\n", 0.0f, ""},
        {"an unknown type", "bogus\n", "1000\n", "10\n", 0.0f, ""},
        {"firmware, for comparison", "firmware\n", "1000\n", "10\n", 0.01f, ""},
    };
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    auto put = [&](const char* file, std::optional<const char*> content) {
        if (content) {
            sysfs.write(laptop.backlight / file, *content);
        } else {
            sysfs.remove(laptop.backlight / file);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("type", c.type);
        put("max_brightness", c.maximum);
        put("actual_brightness", c.actual);
        std::vector<std::string> lines;
        library = std::make_unique<BrightnessLibrary>(DisplaySettings{sysfs.root(), LUMENO_FAKE_DDCUTIL},
                                                      [&lines](const std::string& line) { lines.push_back(line); });
        // Twenty reads stand for a held key; a log line for each would show up as extra entries
        // below.
        for (int press = 0; press < 20; ++press) {
            EXPECT_EQ(read(95), c.level);
        }
        // Clamped values and unknown types are normal readings, so they must leave both the log
        // and the list of faults empty.
        if (c.level) {
            EXPECT_EQ(lines, std::vector<std::string>{});
            EXPECT_EQ(library->lastingFaults(), std::vector<std::string>{});
            continue;
        }
        const std::string started = "intel_backlight: cannot read brightness (" + std::string(c.reason) + ")";
        EXPECT_EQ(lines, std::vector<std::string>{started});
        EXPECT_EQ(library->lastingFaults(), std::vector<std::string>{started});

        // All three files are made good, whichever one the case had spoilt, and 505 of 1000 must
        // read as 0.5 again.
        put("type", "raw\n");
        put("max_brightness", "1000\n");
        put("actual_brightness", "505\n");
        for (int press = 0; press < 20; ++press) {
            EXPECT_EQ(read(95), 0.5f);
        }
        // The log keeps both the start and the end of the fault, while lastingFaults drops it as
        // soon as a read succeeds.
        EXPECT_EQ(lines, (std::vector<std::string>{started, "intel_backlight: readable again"}));
        EXPECT_EQ(library->lastingFaults(), std::vector<std::string>{});
    }
}

TEST_F(BrightnessLibraryTest, AWriteThatCannotBeMadeIsSaidOnceUntilOneIsMade)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    std::vector<std::string> lines;
    library = std::make_unique<BrightnessLibrary>(DisplaySettings{sysfs.root(), LUMENO_FAKE_DDCUTIL},
                                                  [&lines](const std::string& line) { lines.push_back(line); });
    // A good read first, so that the lines checked at the end come from the writes alone.
    ASSERT_TRUE(read(95));
    sysfs.write(laptop.backlight / "max_brightness", "0\n");
    // 0.0625 is exact in binary, so the sum reaches 1.0 without drift and the loop makes 17
    // writes. Together they may log one line.
    for (float value = 0.0f; value <= 1.0f; value += 0.0625f) {
        EXPECT_EQ(library->setBrightness(95, value), BrightnessStatus::unreadable);
    }
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "400\n");
    sysfs.write(laptop.backlight / "max_brightness", "1000\n");
    EXPECT_EQ(library->setBrightness(95, 0.5f), BrightnessStatus::success);
    // A second success must not announce the recovery again.
    EXPECT_EQ(library->setBrightness(95, 0.6f), BrightnessStatus::success);
    EXPECT_EQ(lines, (std::vector<std::string>{"intel_backlight: cannot set brightness (max_brightness is 0)",
                                               "intel_backlight: takes brightness again"}));
}

TEST_F(BrightnessLibraryTest, AConnectorThatVanishesBetweenListAndWriteIsNotWritten)
{
    lumeno::testing::HybridLaptop laptop = lumeno::testing::makeHybridLaptop(sysfs);
    std::vector<std::string> lines;
    library = std::make_unique<BrightnessLibrary>(DisplaySettings{sysfs.root(), LUMENO_FAKE_DDCUTIL},
                                                  [&lines](const std::string& line) { lines.push_back(line); });
    const auto panel = idOf("card0-eDP-1");
    // This read makes the library list the panel while it is connected, so the write below meets a
    // display that it knows but that has gone.
    ASSERT_TRUE(read(panel));
    sysfs.write(laptop.panel / "status", "disconnected\n");
    EXPECT_EQ(library->setBrightness(panel, 0.9f), BrightnessStatus::unknownDisplay);
    // The second refused write adds no second line to the log.
    EXPECT_EQ(library->setBrightness(panel, 0.8f), BrightnessStatus::unknownDisplay);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "display card0-eDP-1 went away before its brightness was set; nothing was written"}));
    sysfs.write(laptop.panel / "status", "connected\n");
    EXPECT_EQ(library->setBrightness(panel, 0.9f), BrightnessStatus::success);
    EXPECT_EQ(sysfs.read(laptop.firmware / "brightness"), "90");
    // Both the connector's folder and its entry under class/drm go, which is a harder loss than a
    // changed status. The firmware file must still hold the 90 written before.
    sysfs.remove(laptop.panel);
    sysfs.remove(sysfs.root() / "class" / "drm" / "card0-eDP-1");
    EXPECT_EQ(library->setBrightness(panel, 0.1f), BrightnessStatus::unknownDisplay);
    EXPECT_EQ(sysfs.read(laptop.firmware / "brightness"), "90");
}

TEST_F(BrightnessLibraryTest, UnknownIdsAndDisplaysWithoutControlFail)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    sysfs.remove(laptop.backlight);
    load();
    float value = 0.0f;
    // A display that is listed but has no backlight is told apart from an id that belongs to no
    // display at all.
    EXPECT_EQ(library->brightness(95, value), BrightnessStatus::noControl);
    EXPECT_EQ(library->brightness(12345, value), BrightnessStatus::unknownDisplay);
    EXPECT_EQ(library->brightness(0, value), BrightnessStatus::unknownDisplay);
    EXPECT_EQ(library->setBrightness(95, 0.5f), BrightnessStatus::noControl);
}

TEST_F(BrightnessLibraryTest, HybridLaptopWritesTheFirmwareBacklight)
{
    lumeno::testing::HybridLaptop laptop = lumeno::testing::makeHybridLaptop(sysfs);
    load();
    const auto panel = idOf("card0-eDP-1");
    EXPECT_EQ(read(panel), 0.6f);
    // Firmware has no floor above 0, so 0.25 of 100 is written as 25. The two raw devices keep the
    // fixture's text, newline included.
    EXPECT_EQ(library->setBrightness(panel, 0.25f), BrightnessStatus::success);
    EXPECT_EQ(sysfs.read(laptop.firmware / "brightness"), "25");
    EXPECT_EQ(sysfs.read(laptop.raw / "brightness"), "7500\n");
    EXPECT_EQ(sysfs.read(laptop.otherGpuRaw / "brightness"), "50\n");
}

// ---- external monitors

class MonitorLibraryTest : public BrightnessLibraryTest {
protected:
    void SetUp() override
    {
        // The base resets the fake, so it must run before the monitors are added or they would be
        // wiped. No library is loaded here, which leaves tests free to change the fake's behaviour
        // before detection. The monitors report 40 and 75 of 100, hence the 0.4 and 0.75 expected
        // in the tests.
        BrightnessLibraryTest::SetUp();
        desktop = lumeno::testing::makeDesktop(sysfs);
        fake_ddc_add_monitor(5, desktop.leftEdid.data(), 40, 100);
        fake_ddc_add_monitor(6, desktop.rightEdid.data(), 75, 100);
        left = idOf("card0-DP-1");
        right = idOf("card0-DP-2");
    }

    lumeno::testing::Desktop desktop;
    lumeno::platform::DisplayID left = 0;
    lumeno::platform::DisplayID right = 0;
};

TEST_F(MonitorLibraryTest, DetectionRunsOnceAndOffTheCallersThread)
{
    // The gate is closed before the library exists, so detection can't finish before the first
    // answers are checked.
    fake_ddc_hold_detection(1);
    load();
    float value = 0.0f;
    // There has been no refresh, so this first read is what starts detection.
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::notReady);
    ASSERT_TRUE(fake_ddc_wait_for_detection_started(patienceMs));
    // Detection is stuck at the gate; callers still get their answer at once.
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::notReady);
    EXPECT_EQ(library->brightness(right, value), BrightnessStatus::notReady);
    EXPECT_EQ(library->setBrightness(right, 0.5f), BrightnessStatus::notReady);

    fake_ddc_hold_detection(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(read(left), 0.4f);
    EXPECT_EQ(read(right), 0.75f);
    // Several calls for two monitors arrived while detection was running, and they must share that
    // one run.
    EXPECT_EQ(fake_ddc_detections(), 1);
    EXPECT_EQ(fake_ddc_most_concurrent_detections(), 1);
}

TEST_F(MonitorLibraryTest, AWriteIsReadBackAtOnceAndReachesTheMonitor)
{
    // refresh starts the detection without a read, and settle waits until the worker is done.
    load().refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(library->setBrightness(left, 0.5f), BrightnessStatus::success);
    // The new level is served before the monitor is known to have it; the wait below is for the
    // write itself.
    EXPECT_EQ(read(left), 0.5f);
    ASSERT_TRUE(fake_ddc_wait_for_writes(5, 1, patienceMs));
    ASSERT_TRUE(settle());
    EXPECT_EQ(fake_ddc_value(5), 50);
    EXPECT_EQ(fake_ddc_write_count(6), 0);
}

TEST_F(MonitorLibraryTest, AHeldKeyNeverBuildsABacklogOnEitherMonitor)
{
    load().refresh();
    ASSERT_TRUE(settle());
    // With writes held, the first one for each monitor gets stuck at 0.1. The eight levels that
    // follow must replace one another instead of queuing, so after the release only 0.9 is still
    // sent: two writes per monitor rather than nine.
    fake_ddc_hold_writes(1);
    ASSERT_EQ(library->setBrightness(left, 0.1f), BrightnessStatus::success);
    ASSERT_EQ(library->setBrightness(right, 0.1f), BrightnessStatus::success);
    // Both workers must be inside their first write before more levels arrive; otherwise 0.1 could
    // be replaced as well and the count would be 1.
    ASSERT_TRUE(fake_ddc_wait_for_held_write(5, patienceMs));
    ASSERT_TRUE(fake_ddc_wait_for_held_write(6, patienceMs));
    for (int step = 2; step <= 9; ++step) {
        const float value = static_cast<float>(step) / 10.0f;
        ASSERT_EQ(library->setBrightness(left, value), BrightnessStatus::success);
        ASSERT_EQ(library->setBrightness(right, value), BrightnessStatus::success);
    }
    fake_ddc_hold_writes(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fake_ddc_write_count(5), 2);
    EXPECT_EQ(fake_ddc_write_count(6), 2);
    EXPECT_EQ(fake_ddc_value(5), 90);
    EXPECT_EQ(fake_ddc_value(6), 90);
}

TEST_F(MonitorLibraryTest, AMonitorThatFailsMidWriteIsUnreadableUntilItAnswersAgain)
{
    load().refresh();
    ASSERT_TRUE(settle());
    // One write still goes through, so the monitor keeps 0.2 and refuses 0.3. Setting 0.3 reports
    // success all the same, because the level is accepted before it is sent.
    fake_ddc_fail_writes_after(5, 1);
    ASSERT_EQ(library->setBrightness(left, 0.2f), BrightnessStatus::success);
    ASSERT_TRUE(settle());
    ASSERT_EQ(library->setBrightness(left, 0.3f), BrightnessStatus::success);
    ASSERT_TRUE(settle());

    fake_ddc_set_behaviour(5, fakeDdcRefuses);
    float value = 0.0f;
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::noAnswer);
    EXPECT_EQ(library->setBrightness(left, 0.4f), BrightnessStatus::noAnswer);
    ASSERT_TRUE(settle());
    EXPECT_EQ(read(right), 0.75f); // the other monitor carries on

    fake_ddc_set_behaviour(5, fakeDdcAnswers);
    // Still the old answer, although the monitor is well again: the caller doesn't wait for the
    // probe. Only after settling does the read give 0.2, not the 0.3 or 0.4 that never arrived.
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::noAnswer); // asks for a probe
    ASSERT_TRUE(settle());
    EXPECT_EQ(read(left), 0.2f); // what the monitor really kept
}

TEST_F(MonitorLibraryTest, MonitorsThatCannotBeUsedSayWhy)
{
    // Set before the library is loaded, so that the first detection already meets the faults.
    fake_ddc_set_behaviour(5, fakeDdcNoPermission);
    fake_ddc_set_behaviour(6, fakeDdcRefuses);
    load().refresh();
    ASSERT_TRUE(settle());
    std::optional<DisplayInspection> first = library->inspect(left);
    std::optional<DisplayInspection> second = library->inspect(right);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, ControlKind::ddc);
    EXPECT_EQ(first->bus, 5u);
    EXPECT_EQ(first->ddcProblem, DdcProblem::noPermission);
    EXPECT_NE(first->status, BrightnessStatus::success);
    EXPECT_EQ(second->ddcProblem, DdcProblem::noAnswer);
    EXPECT_EQ(second->brightness, std::nullopt);
}

// What the program shows when no display can be controlled.
TEST_F(MonitorLibraryTest, MonitorsThatCannotBeUsedAreAmongTheFaultsWhileTheyLast)
{
    fake_ddc_set_behaviour(5, fakeDdcNoPermission);
    fake_ddc_set_behaviour(6, fakeDdcRefuses);
    load().refresh();
    ASSERT_TRUE(settle());
    // Both monitors are read before the faults are asked for, and the faults are worded as failed
    // reads.
    EXPECT_FALSE(read(left));
    EXPECT_FALSE(read(right));
    EXPECT_EQ(library->lastingFaults(),
              (std::vector<std::string>{"card0-DP-1: cannot read brightness (no permission for /dev/i2c-5)",
                                        "card0-DP-2: cannot read brightness (the monitor does not answer DDC/CI)"}));
}

TEST_F(MonitorLibraryTest, AMonitorAnsweringWithAMaximumOfZeroIsUnreadable)
{
    // Takes the place of the monitor that SetUp put on the same bus. A maximum of 0 gives no scale
    // to divide by. The other monitor's 120 of 100 is unreadable too, whereas a backlight above
    // its maximum is clamped.
    fake_ddc_add_monitor(5, desktop.leftEdid.data(), 0, 0);
    fake_ddc_add_monitor(6, desktop.rightEdid.data(), 120, 100);
    load().refresh();
    ASSERT_TRUE(settle());
    float value = 0.0f;
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::unreadable);
    EXPECT_EQ(library->brightness(right, value), BrightnessStatus::unreadable);
}

TEST_F(MonitorLibraryTest, AMonitorWithoutAKnownBusIsFoundByItsEdid)
{
    const fs::path gpu = sysfs.root() / "devices" / "pci0000:00" / "0000:03:00.0";
    const auto edid = SysfsFixture::makeEdid("SAM", 0x0f11, 3);
    // This connector has an EDID but names no bus, so only the matching EDID can lead to the
    // monitor on bus 9. HDMI-A-3 has neither, which leaves nothing to match and gives noControl.
    sysfs.addConnector(gpu, 0, "HDMI-A-2", ConnectorSetup().withEdid(edid));
    sysfs.addConnector(gpu, 0, "HDMI-A-3", ConnectorSetup().withEnabled("enabled"));
    fake_ddc_add_monitor(9, edid.data(), 30, 100);
    load().refresh();
    ASSERT_TRUE(settle());
    EXPECT_EQ(read(idOf("card0-HDMI-A-2")), 0.3f);
    float value = 0.0f;
    EXPECT_EQ(library->brightness(idOf("card0-HDMI-A-3"), value), BrightnessStatus::noControl);
}

TEST_F(MonitorLibraryTest, AMissingDdcLibraryLeavesMonitorsUnreadableAndBacklightsWorking)
{
    const fs::path gpu = sysfs.root() / "devices" / "pci0000:00" / "0000:03:00.0";
    const fs::path panel = sysfs.addConnector(gpu, 0, "eDP-1", {});
    sysfs.addBacklight(panel / "amdgpu_bl0", "raw", 128, 255);
    // With no library at this path, monitors report libraryMissing, while the panel, which needs
    // only sysfs, still takes its full 255.
    load("/nonexistent/libddcutil.so.4").refresh();
    ASSERT_TRUE(settle());
    float value = 0.0f;
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::libraryMissing);
    EXPECT_EQ(library->setBrightness(idOf("card0-eDP-1"), 1.0f), BrightnessStatus::success);
    EXPECT_EQ(sysfs.read(panel / "amdgpu_bl0" / "brightness"), "255");
}

TEST_F(MonitorLibraryTest, AnotherMonitorOnTheSameConnectorIsProbedAfresh)
{
    load().refresh();
    ASSERT_TRUE(settle());
    ASSERT_EQ(read(left), 0.4f);
    ASSERT_TRUE(settle()); // the look that read asked for
    const auto replacement = SysfsFixture::makeEdid("BNQ", 0x7f2d, 9);
    // The connector and the bus must both show the new EDID, as a real swap would.
    sysfs.write(desktop.left / "edid", replacement);
    fake_ddc_add_monitor(5, replacement.data(), 10, 100);
    // The first read still serves the old monitor's value and has the
    // worker look; the next finds the connector changed and brings in the
    // new monitor, which is probed.
    float value = 0.0f;
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::success);
    ASSERT_TRUE(settle());
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::unknownDisplay);
    ASSERT_TRUE(settle());
    // The id stays with the connector, so left now names the new monitor, which reports 10 of 100.
    EXPECT_EQ(read(left), 0.1f);
}

TEST_F(MonitorLibraryTest, UnpluggingAMonitorMidWriteDoesNotMakeTheCallerWait)
{
    load().refresh();
    ASSERT_TRUE(settle());
    fake_ddc_hold_writes(1);
    ASSERT_EQ(library->setBrightness(left, 0.6f), BrightnessStatus::success);
    ASSERT_TRUE(fake_ddc_wait_for_held_write(5, patienceMs));
    sysfs.write(desktop.left / "status", "disconnected\n");
    // Both return while the monitor's worker still hangs in its write.
    EXPECT_EQ(library->setBrightness(left, 0.7f), BrightnessStatus::success);
    EXPECT_EQ(read(right), 0.75f);
    fake_ddc_hold_writes(0);
    ASSERT_TRUE(settle());
    // The worker looked before sending 0.7, found nobody and sent nothing.
    EXPECT_EQ(fake_ddc_value(5), 60);
    float value = 0.0f;
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::unknownDisplay);
    // Asked twice, so that a later read is seen not to bring the unplugged monitor back.
    EXPECT_EQ(library->brightness(left, value), BrightnessStatus::unknownDisplay);
    // Only the 0.6 that was already under way is counted.
    EXPECT_EQ(fake_ddc_write_count(5), 1);
}

TEST_F(MonitorLibraryTest, AWriteToAMonitorUnpluggedSinceTheListIsNotSent)
{
    load().refresh();
    ASSERT_TRUE(settle());
    sysfs.write(desktop.right / "status", "disconnected\n");
    EXPECT_EQ(library->setBrightness(right, 0.2f), BrightnessStatus::success); // taken, never sent
    ASSERT_TRUE(settle());
    EXPECT_EQ(fake_ddc_write_count(6), 0);
    float value = 0.0f;
    // The look that stopped the write has also shown that the monitor is gone, so the read no
    // longer serves 0.75.
    EXPECT_EQ(library->brightness(right, value), BrightnessStatus::unknownDisplay);
}

TEST_F(MonitorLibraryTest, LibddcutilIsQuietOnEveryThreadThatCallsIt)
{
    load().refresh();
    ASSERT_TRUE(settle());
    ASSERT_EQ(library->setBrightness(left, 0.5f), BrightnessStatus::success);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fake_ddc_unsilenced_calls(), 0);
    // Proves that a write did reach the fake, since a count of 0 unsilenced calls would also hold
    // if nothing had been called.
    EXPECT_GT(fake_ddc_write_count(5), 0);
}

} // namespace
