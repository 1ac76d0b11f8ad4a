// A shortcut held down repeats at the keyboard's rate, on the simulated
// clock, whatever the portal itself sends while it is held.
#include "platform/linux/portal/HeldKeyRepeat.h"
#include "platform/linux/portal/KeyRepeatSettings.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimTimers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lumeno::platform::portal {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Checks on a simulated clock how HeldKeyRepeat turns presses and releases into timed key events,
// and how keyRepeatFrom picks the rate. The fixture stamps each onKey call with the simulated
// time, so tests compare whole event lists exactly and never sleep. Timers fire only while a test
// moves the clock forward.
struct Key {
    milliseconds at;
    BrightnessDirection direction;
    bool down;
    friend bool operator==(const Key&, const Key&) = default;
};

// GoogleTest uses this to print lists that differ: {600ms, up, true} reads "600ms up down", the
// direction first and then the key's movement.
std::ostream& operator<<(std::ostream& out, const Key& key)
{
    return out << key.at.count() << "ms " << (key.direction == BrightnessDirection::up ? "up " : "down ")
               << (key.down ? "down" : "up");
}

class HeldKeyRepeatTest : public ::testing::Test {
protected:
    explicit HeldKeyRepeatTest(KeyRepeatRate rate = {600ms, 40ms, true}) : timers(scheduler), repeat(timers, rate)
    {
        // onKey carries no time of its own, so the moment is read from the scheduler as the call
        // arrives.
        repeat.onKey = [this](BrightnessDirection direction, bool down) {
            keys.push_back({std::chrono::duration_cast<milliseconds>(scheduler.now()), direction, down});
        };
    }

    void advanceTo(milliseconds time) { scheduler.advanceTo(time); }

    // The order matters: timers is built on scheduler and repeat on timers, and members are
    // initialized in the order they are declared.
    sim::SimScheduler scheduler;
    sim::SimTimers timers;
    HeldKeyRepeat repeat;
    std::vector<Key> keys;
};

// The delay of 600 ms gives the first repeat, then one follows every 40 ms: 600, 640, 680. The
// next would be due at 720, after the release at 700. Presses at 650 neither add an event nor
// restart the delay.
TEST_F(HeldKeyRepeatTest, AHeldKeyRepeatsAfterTheDelayAtTheIntervalAndEndsWithOneRelease)
{
    constexpr auto up = BrightnessDirection::up;
    repeat.press(up);
    advanceTo(650ms);
    // The desktop's own repeats of the activation change nothing.
    repeat.press(up);
    repeat.press(up);
    advanceTo(700ms);
    repeat.release(up);
    advanceTo(2000ms);
    EXPECT_EQ(keys, (std::vector<Key>{{0ms, up, true},
                                      {600ms, up, true},
                                      {640ms, up, true},
                                      {680ms, up, true},
                                      {700ms, up, false}}));
    EXPECT_EQ(timers.activeCount(), 0u);
}

// Only one key is held at a time. Pressing down at 100 ms first releases up, so the later release
// of up finds nothing to end. The delay counts from the new press: 100 + 600 = 700 ms, and a timer
// due exactly then still fires.
TEST_F(HeldKeyRepeatTest, AnotherKeyEndsTheHeldOneAndStrayReleasesAreDropped)
{
    constexpr auto up = BrightnessDirection::up;
    constexpr auto down = BrightnessDirection::down;
    repeat.release(down);
    repeat.press(up);
    advanceTo(100ms);
    repeat.press(down);
    advanceTo(200ms);
    repeat.release(up);
    advanceTo(700ms);
    repeat.releaseAll();
    repeat.releaseAll();
    EXPECT_EQ(keys, (std::vector<Key>{{0ms, up, true},
                                      {100ms, up, false},
                                      {100ms, down, true},
                                      {700ms, down, true},
                                      {700ms, down, false}}));
}

TEST_F(HeldKeyRepeatTest, AHoldWhoseReleaseNeverComesEndsByItselfAndTheNextTapStartsAfresh)
{
    // Activated without a Deactivated, as kglobalaccel's invokeShortcut does.
    constexpr auto up = BrightnessDirection::up;
    repeat.press(up);
    advanceTo(60000ms);
    const auto keyDowns = std::count_if(keys.begin(), keys.end(), [](const Key& key) { return key.down; });
    // The press at 0 ms and the repeats from 600 to 600 + 14 * 40 = 1160 ms make 1 + 15 = 16
    // key-downs.
    EXPECT_EQ(keyDowns, HeldKeyRepeat::keyDownsPerHold);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), (Key{600ms + 14 * 40ms, up, false})) << "ended with the last key-down";
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_EQ(repeat.heldKey(), std::nullopt);

    keys.clear();
    // Were the old hold still on, this press would pass for one of the desktop's repeats and be
    // dropped.
    repeat.press(up);
    EXPECT_EQ(keys, (std::vector<Key>{{60000ms, up, true}})) << "the next tap was taken for the old hold";
}

class NoRepeatTest : public HeldKeyRepeatTest {
protected:
    NoRepeatTest() : HeldKeyRepeatTest({600ms, 40ms, false}) {}
};

TEST_F(NoRepeatTest, AKeyboardWithoutRepeatGivesOnePressPerActivation)
{
    repeat.press(BrightnessDirection::down);
    advanceTo(3000ms);
    repeat.release(BrightnessDirection::down);
    EXPECT_EQ(keys, (std::vector<Key>{{0ms, BrightnessDirection::down, true},
                                      {3000ms, BrightnessDirection::down, false}}));
}

// Without repeat, a second press of the held key counts as a new tap: the old one is closed with a
// release at the same moment, then the key goes down again. With repeat on, such a press is
// ignored.
TEST_F(NoRepeatTest, AnActivationWhoseReleaseNeverCameDoesNotSwallowTheNextTap)
{
    constexpr auto down = BrightnessDirection::down;
    repeat.press(down);
    advanceTo(500ms);
    repeat.press(down);
    EXPECT_EQ(keys, (std::vector<Key>{{0ms, down, true}, {500ms, down, false}, {500ms, down, true}}));
}

// Each value falls back on its own: a delay of 500 with no interval gives 500 ms and 40 ms. Zero
// counts as not given.
TEST(KeyRepeatFrom, TheDesktopsValuesWinWhereTheyMakeSense)
{
    const struct {
        std::optional<bool> repeats;
        std::optional<std::uint32_t> delay;
        std::optional<std::uint32_t> interval;
        KeyRepeatRate rate;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, fallbackKeyRepeat},
        {true, 250, 30, {250ms, 30ms, true}},
        {false, std::nullopt, std::nullopt, {600ms, 40ms, false}},
        {std::nullopt, 0, 0, fallbackKeyRepeat},
        {std::nullopt, 500, std::nullopt, {500ms, 40ms, true}},
    };
    for (const auto& c : cases) {
        const KeyRepeatRate rate = keyRepeatFrom(c.repeats, c.delay, c.interval);
        EXPECT_EQ(rate.delay, c.rate.delay);
        EXPECT_EQ(rate.interval, c.rate.interval);
        EXPECT_EQ(rate.repeats, c.rate.repeats);
    }
}

} // namespace
} // namespace lumeno::platform::portal
