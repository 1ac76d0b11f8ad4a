/*
 * Runs the brightness key tap against a simulated event-tap system, with a permission switch and a
 * log the tests can read. Events go in through the simulated taps, which report whether each was
 * swallowed or passed on; the fixture's callbacks record the directions asked about and count lost
 * permissions. The tests cover decoding, starting and stopping, failed creation, disabling by the
 * system, and the thread the callback runs on. Many of them open a press before the step under
 * test and send its key-up afterwards, because the fate of that key-up shows whether the open
 * press was remembered.
 */
#include "keys/BrightnessKeyTap.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimEvent.h"
#include "platform/sim/SimEventTaps.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumeno {
namespace {

using enum BrightnessDirection;
using platform::EventType;
using sim::EventFate;
using sim::SimEvent;

// The same two keys arrive in two forms: as a key code in key-down and key-up events, and as a key
// type inside a system-defined event.
constexpr int brightnessUpCode = 144;
constexpr int brightnessDownCode = 145;
constexpr int brightnessUpKeyType = 2;
constexpr int brightnessDownKeyType = 3;
// Compared with whole log messages, so it must equal the tap's text to the letter, the full stop
// included.
constexpr const char* enabledMessage = "Brightness key tap enabled (virtual keys and system-defined keys).";

// A simulated session with the Accessibility permission granted, and a key
// tap whose application handles every press unless told otherwise.
class BrightnessKeyTapTest : public ::testing::Test {
protected:
    BrightnessKeyTapTest()
    {
        // The members below are already initialized when the constructor body runs, so
        // makeKeyTap() can use all of them.
        keyTap = makeKeyTap();
        keyTap->onKeyDown = [this](BrightnessDirection direction) {
            asked.push_back(direction);
            // Read at the time of each question, so a test can change the answer in the middle of
            // a press.
            return handles;
        };
        keyTap->onPermissionLost = [this] { ++permissionLost; };
    }

    std::unique_ptr<BrightnessKeyTap> makeKeyTap()
    {
        return std::make_unique<BrightnessKeyTap>(
            BrightnessKeyTap::Environment{taps, accessibility, mainQueue, log, "org.lumeno.test"});
    }

    EventFate deliver(SimEvent event) { return taps.deliver(event); }

    std::size_t enabledLogCount() const
    {
        std::size_t count = 0;
        for (const sim::SimLog::Line& line : log.lines()) {
            count += line.message == enabledMessage ? 1 : 0;
        }
        return count;
    }

    // The declaration order matters: the queue is built from the scheduler and the taps from the
    // accessibility object, so those two must come first.
    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    sim::SimLog log;
    sim::SimAccessibility accessibility{true};
    sim::SimEventTaps taps{accessibility};

    bool handles = true;
    std::vector<BrightnessDirection> asked;
    int permissionLost = 0;
    // Declared last and therefore destroyed first, while the simulated taps, the queue and the log
    // it was given still exist.
    std::unique_ptr<BrightnessKeyTap> keyTap;
};

TEST_F(BrightnessKeyTapTest, StartInstallsOneSessionFilterForKeysAndSystemDefinedEvents)
{
    ASSERT_TRUE(keyTap->start());

    const auto installed = taps.taps();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].location, platform::EventTapLocation::session);
    EXPECT_EQ(installed[0].placement, platform::EventTapPlacement::headInsert);
    EXPECT_EQ(installed[0].options, platform::EventTapOptions::activeFilter);
    // One bit per event type: 0x400 + 0x800 + 0x4000 sets bits 10, 11 and 14, for key-down, key-up
    // and system-defined events. The exact comparison also fails when the tap listens to anything
    // more.
    EXPECT_EQ(installed[0].mask, 0x4C00u);
    EXPECT_TRUE(installed[0].valid);
    EXPECT_TRUE(installed[0].enabled);
    EXPECT_EQ(installed[0].sourcesOnRunLoop, 1);
    EXPECT_EQ(installed[0].sourceOrder, 0);

    // The tap's own view must agree with what the simulation listed above.
    const platform::EventTap* tap = keyTap->installedTap();
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->isValid());
    EXPECT_TRUE(tap->isEnabled());

    const std::vector<sim::SimLog::Line> expected = {
        {"org.lumeno.test", "keys", platform::LogLevel::defaultLevel, enabledMessage}};
    // Comparing the whole log also proves that nothing else was written during the start.
    EXPECT_EQ(log.lines(), expected);
}

// One decoding case: fates holds one result per event, in order, while asked holds only the
// directions the application was questioned about.
struct Decoding {
    std::string name;
    std::vector<SimEvent> events;
    std::vector<EventFate> fates;
    std::vector<BrightnessDirection> asked;
};

TEST_F(BrightnessKeyTapTest, DecodesBothFormsOfTheBrightnessKeysAndNothingElse)
{
    constexpr int pressed = SimEvent::buttonDown;
    constexpr int released = SimEvent::buttonUp;
    const auto swallowed = EventFate::swallowed;
    const auto passed = EventFate::passed;

    // In the row on low bits, a first press that carries the repeat flag is still asked about, so
    // the flag does not decide what counts as a repeat. Its release has bits 1 to 6 set by 0x7E
    // and must still count as a release. The last row passes although its key code is known,
    // because no key-down was swallowed before it.
    const std::vector<Decoding> table = {
        {"key code 144", {SimEvent::keyDown(brightnessUpCode), SimEvent::keyUp(brightnessUpCode)},
         {swallowed, swallowed}, {up}},
        {"key code 145", {SimEvent::keyDown(brightnessDownCode), SimEvent::keyUp(brightnessDownCode)},
         {swallowed, swallowed}, {down}},
        {"system-defined key type 2",
         {SimEvent::auxiliaryButton(brightnessUpKeyType, pressed),
          SimEvent::auxiliaryButton(brightnessUpKeyType, released)},
         {swallowed, swallowed}, {up}},
        {"system-defined key type 3",
         {SimEvent::auxiliaryButton(brightnessDownKeyType, pressed),
          SimEvent::auxiliaryButton(brightnessDownKeyType, released)},
         {swallowed, swallowed}, {down}},
        {"system-defined repeat flag and other low bits are ignored",
         {SimEvent::auxiliaryButton(brightnessUpKeyType, pressed, true),
          SimEvent::systemDefined(8, SimEvent::auxiliaryButtonData1(brightnessUpKeyType, released) | 0x7E)},
         {swallowed, swallowed}, {up}},
        {"a key-up pairs with a key-down of the other form",
         {SimEvent::keyDown(brightnessDownCode), SimEvent::auxiliaryButton(brightnessDownKeyType, released)},
         {swallowed, swallowed}, {down}},
        {"volume up (key type 0)", {SimEvent::auxiliaryButton(0, pressed), SimEvent::auxiliaryButton(0, released)},
         {passed, passed}, {}},
        {"volume down (key type 1)", {SimEvent::auxiliaryButton(1, pressed), SimEvent::auxiliaryButton(1, released)},
         {passed, passed}, {}},
        {"subtype 7 with key type 2",
         {SimEvent::systemDefined(7, SimEvent::auxiliaryButtonData1(brightnessUpKeyType, pressed))}, {passed}, {}},
        {"key state 0x0C", {SimEvent::auxiliaryButton(brightnessUpKeyType, 0x0C)}, {passed}, {}},
        {"a system-defined event that cannot be converted", {SimEvent::unconvertible()}, {passed}, {}},
        {"key code 0", {SimEvent::keyDown(0), SimEvent::keyUp(0)}, {passed, passed}, {}},
        {"key code 146", {SimEvent::keyDown(146)}, {passed}, {}},
        {"a brightness key-up without its key-down", {SimEvent::keyUp(brightnessUpCode)}, {passed}, {}},
    };

    for (const Decoding& row : table) {
        SCOPED_TRACE(row.name);
        asked.clear();
        // Restarting drops any press a row left open, which would otherwise change the outcome of
        // the next one. In the first round this stops a tap that was never started, which must do
        // no harm.
        keyTap->stop();
        ASSERT_TRUE(keyTap->start());

        std::vector<EventFate> fates;
        for (SimEvent event : row.events) {
            fates.push_back(taps.deliver(event));
        }
        EXPECT_EQ(fates, row.fates);
        EXPECT_EQ(asked, row.asked);
    }
}

TEST_F(BrightnessKeyTapTest, PressRefusedByTheApplicationPassesWhole)
{
    handles = false;
    ASSERT_TRUE(keyTap->start());

    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::passed);
    // The application would accept from here on, but the press was refused at its first key-down.
    // The repeat must pass unasked, so that the focused program never gets half a press.
    handles = true;
    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::passed);
    EXPECT_EQ(deliver(SimEvent::keyUp(brightnessUpCode)), EventFate::passed);
    EXPECT_EQ(asked, std::vector<BrightnessDirection>{up});
}

TEST_F(BrightnessKeyTapTest, BeforeTheOwnerAnswersEveryPressPasses)
{
    // The fixture's key tap already has its handlers. A new one without them is needed to show
    // what happens while onKeyDown is still unset.
    keyTap.reset();
    auto fresh = makeKeyTap();
    ASSERT_TRUE(fresh->start());

    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::passed);
    EXPECT_EQ(deliver(SimEvent::auxiliaryButton(brightnessDownKeyType, SimEvent::buttonDown)), EventFate::passed);
    EXPECT_EQ(deliver(SimEvent::keyUp(brightnessUpCode)), EventFate::passed);
    fresh->stop();
}

TEST_F(BrightnessKeyTapTest, CallbackPassesEverythingWithoutItsKeyTap)
{
    SimEvent event = SimEvent::keyDown(brightnessUpCode);
    // Returning the same event pointer lets the event travel on. The last argument carries the key
    // tap, and a null there must not be followed.
    EXPECT_EQ(BrightnessKeyTap::eventTapCallback(nullptr, EventType::keyDown, &event, nullptr), &event);

    // A type outside the mask, should one arrive anyway.
    SimEvent mouse = SimEvent::ofType(EventType{1});
    // This time the key tap is given, so the event type alone must make the callback pass the
    // event, without asking the application.
    EXPECT_EQ(BrightnessKeyTap::eventTapCallback(nullptr, mouse.type(), &mouse, keyTap.get()), &mouse);
    EXPECT_TRUE(asked.empty());
}

TEST_F(BrightnessKeyTapTest, SecondStartReenablesTheSameTap)
{
    ASSERT_TRUE(keyTap->start());
    const platform::EventTap* first = keyTap->installedTap();
    // Leaves a press open across the second start.
    ASSERT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::swallowed);

    EXPECT_TRUE(keyTap->start());

    EXPECT_EQ(taps.createdTapCount(), 1u);
    EXPECT_EQ(keyTap->installedTap(), first);
    // Enabling a tap that already exists must not log a second time.
    EXPECT_EQ(enabledLogCount(), 1u);
    // The open press was not forgotten.
    EXPECT_EQ(deliver(SimEvent::keyUp(brightnessUpCode)), EventFate::swallowed);
}

TEST_F(BrightnessKeyTapTest, StartWithoutPermissionRemovesAnExistingTap)
{
    ASSERT_TRUE(keyTap->start());
    accessibility.setTrusted(false);

    EXPECT_FALSE(keyTap->start());

    EXPECT_EQ(keyTap->installedTap(), nullptr);
    EXPECT_TRUE(taps.taps().empty());
    // createdTaps() still lists a tap after taps() has dropped it, which lets the test see that
    // the tap was invalidated and not just forgotten.
    EXPECT_FALSE(taps.createdTaps()[0].valid);
    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::passed);
    EXPECT_TRUE(asked.empty());
    // The caller learns of the missing permission from the return value of start(); the callback
    // stays silent.
    EXPECT_EQ(permissionLost, 0);
}

TEST_F(BrightnessKeyTapTest, StartWithoutPermissionCreatesNothing)
{
    accessibility.setTrusted(false);

    EXPECT_FALSE(keyTap->start());

    EXPECT_EQ(taps.createdTapCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BrightnessKeyTapTest, FailedTapCreationLeavesNoTap)
{
    taps.setTapCreationFails(true);

    EXPECT_FALSE(keyTap->start());
    EXPECT_EQ(keyTap->installedTap(), nullptr);
    EXPECT_EQ(taps.createdTapCount(), 0u);
    EXPECT_TRUE(log.lines().empty());

    // The failure must leave nothing behind that blocks a later start on the same object.
    taps.setTapCreationFails(false);
    EXPECT_TRUE(keyTap->start());
    EXPECT_EQ(taps.tapCount(), 1u);
}

TEST_F(BrightnessKeyTapTest, TapWithoutSourceIsInvalidatedAtOnce)
{
    taps.setSourceCreationFails(true);

    EXPECT_FALSE(keyTap->start());

    EXPECT_EQ(keyTap->installedTap(), nullptr);
    // The tap already exists when creating its source fails. It therefore counts as created and
    // has to be invalidated, or a tap that nobody serves would remain.
    ASSERT_EQ(taps.createdTapCount(), 1u);
    EXPECT_FALSE(taps.createdTaps()[0].valid);
    EXPECT_TRUE(taps.taps().empty());
    EXPECT_TRUE(log.lines().empty());

    taps.setSourceCreationFails(false);
    EXPECT_TRUE(keyTap->start());
    EXPECT_EQ(taps.tapCount(), 1u);
    // Only the start that succeeded was logged.
    EXPECT_EQ(enabledLogCount(), 1u);
}

TEST_F(BrightnessKeyTapTest, StopRemovesTheTapAndForgetsTheOpenPress)
{
    ASSERT_TRUE(keyTap->start());
    ASSERT_EQ(deliver(SimEvent::keyDown(brightnessDownCode)), EventFate::swallowed);

    keyTap->stop();

    EXPECT_EQ(keyTap->installedTap(), nullptr);
    EXPECT_TRUE(taps.taps().empty());
    // Looked up among the created taps, since the stopped one is no longer in taps().
    const auto stopped = taps.createdTaps()[0];
    EXPECT_FALSE(stopped.valid);
    EXPECT_FALSE(stopped.enabled);
    EXPECT_EQ(stopped.sourcesOnRunLoop, 0);
    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessDownCode)), EventFate::passed);

    // A fresh tap starts with an empty sequence: the old key-up passes.
    ASSERT_TRUE(keyTap->start());
    EXPECT_EQ(taps.createdTapCount(), 2u);
    EXPECT_EQ(enabledLogCount(), 2u);
    EXPECT_EQ(deliver(SimEvent::keyUp(brightnessDownCode)), EventFate::passed);
    // The presses sent while stopped and the late key-up asked nothing, so the single entry comes
    // from the very first key-down.
    EXPECT_EQ(asked, std::vector<BrightnessDirection>{down});
}

TEST_F(BrightnessKeyTapTest, SystemDisablingWithPermissionReenablesTheSameTap)
{
    for (const EventType reason : {EventType::tapDisabledByTimeout, EventType::tapDisabledByUserInput}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(reason));
        // Each round begins with a tap of its own, so the count taken after the start is the
        // baseline: disabling must not add to it.
        keyTap->stop();
        asked.clear();
        ASSERT_TRUE(keyTap->start());
        const std::size_t created = taps.createdTapCount();
        ASSERT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::swallowed);

        // The checks follow directly, with no run of the scheduler between, so the tap must be
        // enabled again by the time this call returns.
        taps.disableTaps(reason);

        EXPECT_EQ(taps.createdTapCount(), created);
        ASSERT_EQ(taps.tapCount(), 1u);
        EXPECT_TRUE(taps.taps()[0].enabled);
        EXPECT_TRUE(keyTap->installedTap()->isEnabled());
        EXPECT_EQ(permissionLost, 0);
        // The half-finished press was forgotten.
        EXPECT_EQ(deliver(SimEvent::keyUp(brightnessUpCode)), EventFate::passed);
        // And the tap works again.
        EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::swallowed);
        // The second entry shows that the press after the interruption was asked about as a new
        // one.
        EXPECT_EQ(asked, (std::vector<BrightnessDirection>{up, up}));
    }
    // One message for each of the two starts; enabling again after the system's interruption adds
    // none.
    EXPECT_EQ(enabledLogCount(), 2u);
}

TEST_F(BrightnessKeyTapTest, SystemDisablingAfterPermissionWasRevokedReportsItOnce)
{
    ASSERT_TRUE(keyTap->start());
    // Revoking alone triggers nothing here; the key tap finds out when the system disables it and
    // it checks the permission again.
    accessibility.setTrusted(false);

    taps.disableTaps(EventType::tapDisabledByUserInput);

    EXPECT_EQ(permissionLost, 1);
    EXPECT_EQ(keyTap->installedTap(), nullptr);
    EXPECT_TRUE(taps.taps().empty());
    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::passed);
    EXPECT_TRUE(asked.empty());
}

TEST_F(BrightnessKeyTapTest, TapNoLongerValidIsReplaced)
{
    ASSERT_TRUE(keyTap->start());
    ASSERT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::swallowed);
    // Unlike a disabled tap, an invalid one cannot be enabled again, so the next start has to
    // create a second one and log it.
    taps.invalidateTaps();

    EXPECT_TRUE(keyTap->start());

    EXPECT_EQ(taps.createdTapCount(), 2u);
    ASSERT_EQ(taps.tapCount(), 1u);
    EXPECT_TRUE(taps.taps()[0].valid);
    EXPECT_EQ(enabledLogCount(), 2u);
    // Replacing the tap also clears the open press, so its key-up is no longer held back.
    EXPECT_EQ(deliver(SimEvent::keyUp(brightnessUpCode)), EventFate::passed);
}

TEST_F(BrightnessKeyTapTest, DiscardingARunningKeyTapTakesItsTapAlong)
{
    ASSERT_TRUE(keyTap->start());

    // No stop() comes first: the destructor alone must remove the tap, as the callback would
    // otherwise be handed a dangling pointer.
    keyTap.reset();

    EXPECT_TRUE(taps.taps().empty());
    EXPECT_FALSE(taps.createdTaps()[0].valid);
    // Nothing calls into the discarded object any more.
    EXPECT_EQ(deliver(SimEvent::keyDown(brightnessUpCode)), EventFate::passed);
    EXPECT_TRUE(asked.empty());
}

TEST_F(BrightnessKeyTapTest, CallbackOffTheMainThreadStopsTheProcess)
{
    // This style starts the test program afresh for the child and runs up to the death statement
    // there, which is the dependable choice once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(keyTap->start());
    sim::SimSerialQueue queue(scheduler, "elsewhere", platform::QualityOfService::utility);

    // The statement runs in the child process only. The child must die, and its error output must
    // contain the given words, so a crash for another reason does not count.
    EXPECT_DEATH(
        {
            queue.async([this] { deliver(SimEvent::keyDown(brightnessUpCode)); });
            scheduler.runPending();
        },
        "main thread");
}

} // namespace
} // namespace lumeno
