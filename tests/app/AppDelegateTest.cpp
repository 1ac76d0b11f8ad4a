/*
 * Tests the coordinator as a whole against a simulated platform. A test prepares the displays,
 * trust, bundle and defaults of a CoordinatorWorld, launches it, moves virtual time with advance
 * and then reads the state, the window, the menu or the log. Nothing waits for real time, so
 * delays can be checked exactly, and advance(0) runs just the work that is due now. Pausing the
 * serial queues holds back the display work, which lets a test place a sleep, a newer trigger or
 * the termination between a request and its result.
 */
#include "CoordinatorWorld.h"

#include "app/LumenoApp.h"
#include "platform/BuildSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using lumeno::SetupState;
using lumeno::platform::BrightnessStepRequest;
using lumeno::platform::EventType;
using lumeno::platform::WorkspaceNotification;
using lumeno::sim::EventFate;
using lumeno::testing::CoordinatorWorld;
using Displays = SetupState::Displays;

// Both texts are compared with what the program shows and logs, so a change of wording there has
// to be repeated here.
constexpr const char* usageHint = "Press a brightness key to adjust your displays.";
constexpr const char* serviceMissingLine = "DisplayServices unavailable; brightness keys remain handled by macOS.";

// ---------------------------------------------------------------- launch

TEST(Launch, Outcomes)
{
    // Each row is one start of the program: what the world looks like beforehand, then what must
    // be seen once the first synchronization and its retries are over.
    struct Case {
        const char* name;
        std::function<void(CoordinatorWorld&)> world;
        bool terminated;
        bool statusItem;
        bool window;
        bool controller;
        Displays displaysAfterSync;
    };
    // The base of most rows. A row that needs one difference applies this first and then changes
    // that one thing.
    const auto returning = [](CoordinatorWorld& w) { w.returningUserWithTwoDisplays(); };
    const Case cases[] = {
        {"another instance runs",
         [&](CoordinatorWorld& w) {
             returning(w);
             // Process 17 shares the bundle identifier with the current process, which makes it
             // another instance. The next row lists the current process alone and must start
             // normally, so a program that took itself for the other instance would fail there.
             w.sim.processes.setRunning(w.sim.bundle.identifier(), {17, w.sim.processes.currentProcessID()});
         },
         true, false, false, false, Displays::checking},
        {"only this instance is listed",
         [&](CoordinatorWorld& w) {
             returning(w);
             w.sim.processes.setRunning(w.sim.bundle.identifier(), {w.sim.processes.currentProcessID()});
         },
         false, true, false, true, Displays::available},
        {"display service missing after earlier runs",
         [&](CoordinatorWorld& w) {
             returning(w);
             w.sim.displayServicesLibrary.setPresent(false);
         },
         false, true, true, false, Displays::serviceUnavailable},
        {"first run", [](CoordinatorWorld& w) { w.sim.displays.connect({1, 0.5f}); }, false, true, true, true,
         Displays::available},
        {"later run, trusted and installed", returning, false, true, false, true, Displays::available},
        {"later run without trust",
         [&](CoordinatorWorld& w) {
             returning(w);
             w.sim.accessibility.setTrusted(false);
         },
         false, true, true, true, Displays::available},
        {"later run outside Applications",
         [&](CoordinatorWorld& w) {
             returning(w);
             w.sim.bundle.setLocation("/home/user/Downloads/Lumeno.app");
         },
         false, true, true, true, Displays::available},
        {"no readable display", [](CoordinatorWorld& w) { w.sim.userDefaults.setBool("hasSeenSetup", true); }, false,
         true, false, true, Displays::unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorWorld w;
        c.world(w);
        w.launch();
        // Ten seconds outlast the last retry, which comes 6.4 seconds after a refresh starts, so
        // the row without a display is judged in its final state and not between attempts.
        w.advance(10);
        EXPECT_EQ(w.sim.application.hasTerminated(), c.terminated);
        // The updater must not be started by an instance that gives way to another one.
        EXPECT_EQ(w.sim.updateFramework.startCount(), c.terminated ? 0 : 1);
        EXPECT_EQ(w.statusItem() != nullptr, c.statusItem);
        EXPECT_EQ(w.windowVisible(), c.window);
        EXPECT_EQ(w.state().controllerPresent, c.controller);
        EXPECT_EQ(w.state().displayState, c.displaysAfterSync);
    }
}

// Both halves end with a ready setup and an open window, so the hint can depend only on whether
// setup had been seen before.
TEST(Launch, FirstRunAllowsTheUsageHintButALaterRunDoesNot)
{
    CoordinatorWorld first;
    first.sim.displays.connect({1, 0.5f});
    first.launch();
    first.advance(1);
    ASSERT_TRUE(first.state().lastSetupState->isReady());
    EXPECT_TRUE(first.windowShows(usageHint));

    CoordinatorWorld later;
    later.returningUserWithTwoDisplays();
    // Without trust the window opens on a later run too. It has to be open, or the missing hint at
    // the end would prove nothing.
    later.sim.accessibility.setTrusted(false);
    later.launch();
    later.advance(1);
    later.sim.accessibility.setTrusted(true);
    later.advance(2); // one permission tick
    ASSERT_TRUE(later.state().lastSetupState->isReady());
    EXPECT_TRUE(later.windowVisible());
    EXPECT_FALSE(later.windowShows(usageHint));
}

TEST(Launch, WithoutTheDisplayServiceKeysStayWithTheSystemAndTheMenuStillWorks)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.sim.displayServicesLibrary.setPresent(false);
    w.launch();
    w.advance(10);

    const auto lines = w.sim.log.lines();
    // Exactly one line after ten seconds: the missing service is reported once and not again for
    // each attempt. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, serviceMissingLine);
    EXPECT_EQ(lines[0].category, "lifecycle");
    EXPECT_EQ(lines[0].subsystem, w.sim.bundle.identifier());
    EXPECT_EQ(lines[0].level, lumeno::platform::LogLevel::error);

    EXPECT_EQ(w.sim.eventTaps.createdTapCount(), 0u);
    // With no tap created, this key goes to the coordinator directly and still has to be left to
    // the system.
    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::passed);
    EXPECT_TRUE(w.state().permissionTimerRunning) << "the open window follows changes";
    ASSERT_TRUE(w.window()->clickCloseButton());
    EXPECT_FALSE(w.state().permissionTimerRunning) << "nothing to poll for once the window is closed";

    // Sleep does not hide the missing service behind "checking".
    w.sim.workspace.post(WorkspaceNotification::willSleep);
    w.sim.workspace.post(WorkspaceNotification::didWake);
    w.advance(10);
    // Checked in the live state and in the copy last handed to the setup views, since the two
    // could drift apart.
    EXPECT_EQ(w.state().displayState, Displays::serviceUnavailable);
    EXPECT_EQ(w.state().lastSetupState->displays, Displays::serviceUnavailable);

    EXPECT_TRUE(w.menu().choose(std::string_view("Check Setup\u2026")));
    EXPECT_TRUE(w.windowVisible());
}

TEST(Launch, ReopenShowsTheWindowAndReprobes)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    ASSERT_FALSE(w.windowVisible());
    // The generation counts refresh cycles. Comparing it before and after shows that exactly one
    // new cycle began, without waiting for it to run.
    const auto generation = w.state().refreshGeneration;

    // The argument claims that windows are visible, yet the setup window must still come up. The
    // false tells the application that the request has been dealt with.
    EXPECT_EQ(w.sim.application.reopen(true), false);
    EXPECT_TRUE(w.windowVisible());
    EXPECT_EQ(w.state().refreshGeneration, generation + 1);
    // False here means that closing the last window does not end the program.
    EXPECT_EQ(w.sim.application.lastWindowClosed(), false);
}

// Uses a bare platform because runLumeno creates the coordinator itself. The event loop callback
// is the only point at which the running program can be looked at, and it has to terminate the
// application so that the entry point can finish.
TEST(EntryPoint, RunsTheLoopWithTheCoordinatorAsAnAccessoryDelegate)
{
    lumeno::sim::SimPlatform sim;
    lumeno::platform::Platform platform = sim.platform();
    bool sawStatusItem = false;
    sim.application.setEventLoop([&] {
        sawStatusItem = sim.statusBar.soleItem() != nullptr;
        EXPECT_NE(sim.application.currentDelegate(), nullptr);
        sim.application.terminate();
    });
    EXPECT_EQ(lumeno::runLumeno(platform), 0);
    EXPECT_TRUE(sawStatusItem);
    EXPECT_EQ(sim.application.activationPolicy(), lumeno::platform::ActivationPolicy::accessory);
    // The delegate must be unset by the time the entry point returns, or the application would
    // keep a pointer to a coordinator that is gone.
    EXPECT_EQ(sim.application.currentDelegate(), nullptr);
    EXPECT_EQ(sim.statusBar.soleItem(), nullptr) << "released at termination";
}

// ---------------------------------------------------------------- keys

TEST(Keys, APressStepsEveryDisplayFromTheSharedValueAndShowsThePercentage)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays(); // 0.8, and the main display at 0.4
    w.launch();
    w.advance(1);
    // The launch has already brought both displays to one value, which is the starting point for
    // the step.
    ASSERT_FLOAT_EQ(w.brightness(1), 0.4f);
    // The step must ignore this change: it starts from the shared 0.4, so 0.4 + 0.0625 = 0.4625 is
    // expected. A step from the value just set would give 0.9625.
    w.sim.displays.setBrightness(1, 0.9f); // changed by other means

    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::swallowed);
    EXPECT_EQ(w.keyUp(CoordinatorWorld::upKey), EventFate::swallowed);
    w.advance(0);
    EXPECT_FLOAT_EQ(w.brightness(1), 0.4625f);
    EXPECT_FLOAT_EQ(w.brightness(2), 0.4625f);
    // 46.25 percent is shown without its fraction.
    EXPECT_EQ(w.statusItem()->simButton()->title(), "46%");

    // Long enough for the percentage to be hidden again; the second expectation shows that hiding
    // it leaves the display state alone.
    w.advance(1.6);
    EXPECT_EQ(w.statusItem()->simButton()->title(), "") << "the percentage leaves the menu bar";
    EXPECT_EQ(w.state().displayState, Displays::available);
}

TEST(Keys, APressWhileNotControllablePassesAndStartsARefresh)
{
    CoordinatorWorld w;
    w.sim.userDefaults.setBool("hasSeenSetup", true);
    w.launch();
    w.advance(10); // no displays: every attempt fails
    ASSERT_FALSE(w.state().canControlDisplays);
    const auto generation = w.state().refreshGeneration;

    EXPECT_EQ(w.keyDown(CoordinatorWorld::downKey), EventFate::passed);
    // The release goes the way of its press. If only one of the two were swallowed, the system
    // would see half a key stroke.
    EXPECT_EQ(w.keyUp(CoordinatorWorld::downKey), EventFate::passed);
    // The press itself is given up, but it starts a new cycle although the earlier one had used up
    // its attempts.
    EXPECT_EQ(w.state().refreshGeneration, generation + 1);
    EXPECT_TRUE(w.state().refreshWorkPending);

    // The probe finds a display now; the next press is Lumeno's.
    w.sim.displays.connect({1, 0.5f});
    // Covers the 0.4 second delay between a trigger and its first attempt.
    w.advance(1);
    EXPECT_TRUE(w.state().canControlDisplays);
    EXPECT_EQ(w.keyDown(CoordinatorWorld::downKey), EventFate::swallowed);
}

TEST(Keys, WhileAsleepAPressPassesAndNothingElseHappens)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    w.sim.workspace.post(WorkspaceNotification::willSleep);
    // Taken after the sleep began, so the comparison below covers only what the key press does.
    const auto before = w.state();
    const auto reads = w.syncTimes.size();

    // The tap is gone while asleep; a press reaching the coordinator anyway
    // (e.g. through a tap the system had not torn down) still passes.
    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::passed);
    // Longer than a full cycle of retries, so a refresh wrongly started by the press would have
    // shown up in the reads.
    w.advance(10);
    EXPECT_EQ(w.state().refreshGeneration, before.refreshGeneration);
    EXPECT_FALSE(w.state().refreshWorkPending);
    EXPECT_EQ(w.syncTimes.size(), reads);
    EXPECT_EQ(w.state().displayState, Displays::checking);
    EXPECT_FALSE(w.state().keyTapActive);
}

// The answers a step request got, in the order they came.
struct StepAnswers {
    // One entry for each answer given, so the size also reveals a request that was answered twice.
    std::vector<bool> received;

    // Makes a new callback on each call, all of them adding to the same list. They hold a pointer
    // to this object, which must therefore outlive the requests that are still open.
    lumeno::platform::ApplicationDelegate::StepAnswer next()
    {
        return [this](bool taken) { received.push_back(taken); };
    }
};

// A step asked for by another invocation (`lumeno step`), where no tap sees
// the keys: it goes the way of a key press and is answered once written.
TEST(Keys, AStepRequestStepsLikeAPressWithoutAnyTap)
{
    const struct {
        BrightnessStepRequest request;
        float expected;
    } cases[] = {
        {BrightnessStepRequest::up, 0.4625f},
        {BrightnessStepRequest::down, 0.3375f},
    };
    // One step is 0.0625, so from 0.4 the first request leads to 0.4625 upwards or 0.3375
    // downwards.
    for (const auto& c : cases) {
        CoordinatorWorld w;
        w.returningUserWithTwoDisplays(); // the main display at 0.4
        w.sim.accessibility.setTrusted(false); // no tap can run
        w.launch();
        w.advance(1);
        ASSERT_FALSE(w.state().keyTapActive);

        StepAnswers answers;
        w.app->applicationShouldStepBrightness(c.request, answers.next());
        // The request has been accepted at this point but the write is still queued; advance(0)
        // lets it run and brings the answer.
        EXPECT_TRUE(answers.received.empty()) << "answered before the displays were written";
        w.advance(0);
        EXPECT_EQ(answers.received, std::vector<bool>{true});
        EXPECT_FLOAT_EQ(w.brightness(1), c.expected);
        EXPECT_FLOAT_EQ(w.brightness(2), c.expected);
        EXPECT_FALSE(w.statusItem()->simButton()->title().empty()) << "the percentage shows";

        // A second request is a second step: no press is left open.
        w.app->applicationShouldStepBrightness(c.request, answers.next());
        w.advance(0);
        EXPECT_EQ(answers.received, (std::vector<bool>{true, true}));
        // Two steps from 0.4, written in terms of the first result: up gives 2 * 0.4625 - 0.4 =
        // 0.525, down gives 2 * 0.3375 - 0.4 = 0.275.
        EXPECT_FLOAT_EQ(w.brightness(1), 2 * c.expected - 0.4f);
    }
}

TEST(Keys, AStepRequestWhileNotControllableIsRefusedAndStartsARefresh)
{
    CoordinatorWorld w;
    w.sim.userDefaults.setBool("hasSeenSetup", true);
    w.launch();
    w.advance(10); // no displays: every attempt fails
    const auto generation = w.state().refreshGeneration;

    StepAnswers answers;
    w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
    // Read without moving the time, so the refusal has to come from within the call itself.
    EXPECT_EQ(answers.received, std::vector<bool>{false}) << "refused at once";
    EXPECT_EQ(w.state().refreshGeneration, generation + 1);

    w.sim.displays.connect({1, 0.5f});
    w.advance(1);
    w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
    w.advance(0);
    w.sim.workspace.post(WorkspaceNotification::willSleep);
    w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
    // The three answers belong to three situations: no display, a display under control, and
    // asleep. The last is refused although the display is still connected.
    EXPECT_EQ(answers.received, (std::vector<bool>{false, true, false}));
}

// The answer tells whether the write happened, not only whether the step
// was accepted.
TEST(Keys, AStepWhoseWritesAllFailIsAnsweredNo)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    ASSERT_TRUE(w.state().canControlDisplays);
    // Both displays have to fail; the test is about a step that reached no display at all.
    w.sim.displays.setWritable(1, false);
    w.sim.displays.setWritable(2, false);

    StepAnswers answers;
    w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
    w.advance(0);
    EXPECT_EQ(answers.received, std::vector<bool>{false});
    // Losing every write also ends the control of the displays, so the next key press would go to
    // the system.
    EXPECT_FALSE(w.state().canControlDisplays);
}

// Requests that arrive while one is being written become one adjustment of
// their summed steps; each of them still gets its own answer.
TEST(Keys, StepRequestsWaitingBehindOneInFlightGoTogether)
{
    const struct {
        const char* name;
        std::vector<BrightnessStepRequest> waiting;
        float finalLevel; // from 0.4, after the first step up
    } cases[] = {
        {"three ups", {BrightnessStepRequest::up, BrightnessStepRequest::up, BrightnessStepRequest::up}, 0.4f + 4 * 0.0625f},
        {"up and down cancel out", {BrightnessStepRequest::up, BrightnessStepRequest::down}, 0.4625f},
        {"more downs than the way to the bottom", std::vector<BrightnessStepRequest>(12, BrightnessStepRequest::down), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorWorld w;
        w.returningUserWithTwoDisplays(); // the main display at 0.4
        w.launch();
        w.advance(1);
        std::vector<float> written;
        // Watching one display is enough: an adjustment writes to both, so each entry recorded for
        // display 2 stands for one adjustment.
        w.sim.displays.setIoObserver([&](const lumeno::sim::SimDisplays::IoEvent& event) {
            if (event.kind == lumeno::sim::SimDisplays::IoEvent::Kind::write && event.display == 2) {
                written.push_back(event.value);
            }
        });

        StepAnswers answers;
        // The pause keeps the first step in flight, so that the requests made in the loop have to
        // wait behind it. Without it, each could be written on its own and there would be nothing
        // to sum up.
        w.sim.scheduler.setSerialQueuesPaused(true);
        w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
        for (BrightnessStepRequest request : c.waiting) {
            w.app->applicationShouldStepBrightness(request, answers.next());
        }
        w.sim.scheduler.setSerialQueuesPaused(false);
        w.advance(0);

        // One answer for the first request and one for each that waited, all of them yes, even
        // where the steps cancel out or go past the bottom.
        EXPECT_EQ(answers.received, std::vector<bool>(c.waiting.size() + 1, true));
        ASSERT_EQ(written.size(), 2u) << "one write for the first, one for all that waited";
        EXPECT_FLOAT_EQ(written[0], 0.4625f);
        // The sum starts from the first result: three ups give 0.4625 + 0.1875 = 0.65, up and down
        // write 0.4625 once more, and twelve downs would pass zero and stop at 0.
        EXPECT_FLOAT_EQ(written[1], c.finalLevel);
    }
}

TEST(Termination, StepRequestsStillOpenAreAnsweredNoAndNotWritten)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    StepAnswers answers;
    w.sim.scheduler.setSerialQueuesPaused(true);
    // With the queue paused, the first request is in flight and the second waits behind it;
    // termination has to answer both kinds.
    w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
    w.app->applicationShouldStepBrightness(BrightnessStepRequest::up, answers.next());
    w.sim.application.terminate();
    // The answers come while the queue is still paused, so termination does not wait for the
    // display work.
    EXPECT_EQ(answers.received, (std::vector<bool>{false, false}));
    // Lets the held-back work go on. It must neither answer a second time nor write the step, so
    // the brightness stays at the 0.4 reached at launch.
    w.sim.scheduler.setSerialQueuesPaused(false);
    w.advance(5);
    EXPECT_EQ(answers.received.size(), 2u) << "each request is answered once";
    EXPECT_FLOAT_EQ(w.brightness(2), 0.4f);
}

TEST(Termination, CleansUpInOrderAndLeavesNothingRunning)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.sim.accessibility.setTrusted(false); // window and permission timer running
    w.launch();
    w.advance(1);
    // Trust starts the tap while the open window keeps the permission timer going, so termination
    // finds both to clean up, and a refresh besides.
    w.sim.accessibility.setTrusted(true);
    w.advance(2);
    ASSERT_TRUE(w.state().permissionTimerRunning);
    w.sim.displays.reconfigure(1);
    // Lets the reported change reach the coordinator without reaching the 0.4 second delay, so the
    // refresh is scheduled but has not run.
    w.advance(0); // a refresh is pending
    ASSERT_TRUE(w.state().refreshWorkPending);
    const auto reads = w.syncTimes.size();

    w.sim.application.terminate();
    const auto after = w.state();
    EXPECT_TRUE(after.isTerminating);
    EXPECT_FALSE(after.statusItemPresent);
    EXPECT_EQ(w.statusItem(), nullptr);
    // Together with the counts below, this shows that the program has withdrawn from every source
    // that could still call it.
    EXPECT_EQ(w.sim.workspace.observerCount(), 0u);
    EXPECT_EQ(w.sim.displays.reconfigurationCallbackCount(), 0u);
    EXPECT_EQ(w.sim.eventTaps.tapCount(), 0u);
    EXPECT_EQ(w.sim.timers.activeCount(), 0u);

    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::passed);
    // A wake would normally start a refresh; twenty seconds leave room for one and its retries.
    w.sim.workspace.post(WorkspaceNotification::didWake);
    w.advance(20);
    EXPECT_EQ(w.syncTimes.size(), reads) << "no refresh runs after termination";
    EXPECT_FALSE(w.state().refreshWorkPending);
}

// ---------------------------------------------------------------- refresh cycle

struct RefreshFixture : ::testing::Test {
    CoordinatorWorld w;

    void SetUp() override
    {
        w.returningUserWithTwoDisplays();
        w.launch();
        w.advance(1);
        // Drops the launch synchronization, which is over after a second, so that the tests count
        // only what they set off themselves.
        w.syncTimes.clear();
    }
};

TEST_F(RefreshFixture, ABurstOfTriggersBecomesOneSynchronizationAfterTheLast)
{
    const double start = w.seconds();
    w.sim.displays.reconfigure(2);
    w.advance(0.2);
    w.sim.displays.reconfigure(2);
    w.advance(0.3);
    w.sim.displays.reconfigure(1);
    w.advance(5);
    ASSERT_EQ(w.syncTimes.size(), 1u);
    // The triggers come at 0, 0.2 and 0.5 seconds. Each one restarts the 0.4 second delay, so the
    // single synchronization happens at 0.9.
    EXPECT_DOUBLE_EQ(w.syncTimes[0], start + 0.5 + 0.4);
}

TEST_F(RefreshFixture, DisplaysThatNeverAnswerAreTriedFourTimesThenLeftAlone)
{
    w.sim.displays.setReadable(1, false);
    w.sim.displays.setReadable(2, false);
    const double start = w.seconds();
    w.sim.displays.reconfigure(1);
    w.advance(30);
    ASSERT_EQ(w.syncTimes.size(), 4u);
    // The first attempt follows the 0.4 second delay, and the retries wait 1, 2 and 3 seconds
    // more: 0.4, 1.4, 3.4, 6.4.
    const double expected[] = {0.4, 1.4, 3.4, 6.4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(w.syncTimes[i] - start, expected[i], 1e-9) << "attempt " << i;
    }
    EXPECT_EQ(w.state().displayState, Displays::unavailable);
    EXPECT_FALSE(w.state().refreshWorkPending);
    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::passed);
}

// "No Supported Display Available" alone leaves a person guessing; the
// window names what the display service found, and forgets it once a display
// can be controlled again.
TEST_F(RefreshFixture, TheSetupWindowTellsWhatTheDisplayServiceFoundWhileNoDisplayCanBeControlled)
{
    const std::string fault = "intel_backlight: cannot read brightness (max_brightness is 0)";
    w.sim.displays.setReadable(1, false);
    w.sim.displays.setFault(1, fault);
    w.sim.displays.setReadable(2, false); // a display the service says nothing of
    w.sim.displays.reconfigure(1);
    w.advance(30);
    ASSERT_EQ(w.state().displayState, Displays::unavailable);
    ASSERT_TRUE(w.state().lastSetupState);
    // Display 2 is just as unreadable but reported no fault, so it adds no empty entry to the
    // list.
    EXPECT_EQ(w.state().lastSetupState->displayFaults, std::vector<std::string>{fault});
    ASSERT_TRUE(w.menu().choose(std::string_view("Check Setup\u2026")));
    EXPECT_TRUE(w.windowShows("No Supported Display Available"));
    EXPECT_TRUE(w.windowShows("What Lumeno found:\n" + fault));

    w.sim.displays.setReadable(1, true);
    w.sim.displays.setReadable(2, true);
    w.sim.displays.reconfigure(1);
    w.advance(1);
    EXPECT_EQ(w.state().displayState, Displays::available);
    // The list has to be emptied along with the recovery, or the window would go on naming a fault
    // that no longer holds.
    EXPECT_EQ(w.state().lastSetupState->displayFaults, std::vector<std::string>{});
    EXPECT_FALSE(w.windowShows("What Lumeno found:"));
}

TEST_F(RefreshFixture, AResultOvertakenByANewerCycleChangesNothing)
{
    w.sim.displays.setReadable(1, false);
    w.sim.displays.setReadable(2, false);
    w.sim.displays.reconfigure(1);
    // Holds back the answer of the first attempt, so that the next trigger can start a newer cycle
    // before it arrives.
    w.sim.scheduler.setSerialQueuesPaused(true);
    w.advance(0.4); // attempt 0 asked the controller; its answer is held back
    w.sim.displays.reconfigure(1);
    w.advance(0);
    const auto generation = w.state().refreshGeneration;
    w.sim.scheduler.setSerialQueuesPaused(false);
    w.advance(0); // the stale failure arrives
    EXPECT_EQ(w.state().displayState, Displays::available) << "the stale failure set nothing";
    EXPECT_TRUE(w.state().refreshWorkPending);
    // Stops just short of the new cycle's 0.4 second delay. The unchanged generation shows that
    // the late failure started no cycle of its own.
    w.advance(0.39);
    EXPECT_EQ(w.state().refreshGeneration, generation);
    // Only the new cycle's attempts follow: none was scheduled for the old one.
    w.syncTimes.clear();
    w.advance(0.01);
    w.advance(30);
    // Exactly the four attempts of one cycle. A retry scheduled by the late failure would add to
    // them.
    EXPECT_EQ(w.syncTimes.size(), 4u);
}

TEST_F(RefreshFixture, AResultArrivingAfterWillSleepIsDropped)
{
    w.sim.scheduler.setSerialQueuesPaused(true);
    // Swallowed because the press was accepted before the sleep; what must be dropped is its
    // result.
    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::swallowed);
    w.sim.displays.reconfigure(1);
    w.advance(0.4); // a key step and a refresh are both in flight
    w.sim.workspace.post(WorkspaceNotification::willSleep);
    w.sim.scheduler.setSerialQueuesPaused(false);
    // Both held-back results arrive now. Neither may bring back control, show a percentage or
    // schedule a retry while the system sleeps.
    w.advance(5);
    EXPECT_EQ(w.state().displayState, Displays::checking);
    EXPECT_FALSE(w.state().canControlDisplays);
    EXPECT_EQ(w.statusItem()->simButton()->title(), "") << "no percentage while asleep";
    EXPECT_FALSE(w.state().refreshWorkPending);
}

// ---------------------------------------------------------------- permission

TEST(Permission, GrantedWhileTheWindowIsOpenTakesEffectWithinOneTick)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.sim.accessibility.setTrusted(false);
    w.launch();
    w.advance(1);
    ASSERT_TRUE(w.windowVisible());
    ASSERT_TRUE(w.state().permissionTimerRunning);
    EXPECT_FALSE(w.state().keyTapActive);

    w.sim.accessibility.setTrusted(true);
    // Two seconds are one tick of the permission timer, so this is the longest a grant may take to
    // be noticed.
    w.advance(2);
    EXPECT_TRUE(w.state().keyTapActive);
    EXPECT_TRUE(w.state().lastSetupState->isReady());
    EXPECT_NE(w.menu().find("Ready to Sync Brightness"), nullptr);
    EXPECT_TRUE(w.windowShows("Ready to Sync Brightness"));

    w.advance(10);
    EXPECT_TRUE(w.state().permissionTimerRunning) << "the open window keeps following changes";
    ASSERT_TRUE(w.window()->clickCloseButton());
    // With the tap running and the window closed, there is nothing left that the timer would
    // watch.
    EXPECT_FALSE(w.state().permissionTimerRunning);
    EXPECT_FALSE(w.sim.application.hasTerminated()) << "closing the window leaves Lumeno running";
}

TEST(Permission, LostPermissionIsShownAtOnceAndPolledUntilTheTapRunsAgain)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    ASSERT_TRUE(w.state().keyTapActive);
    // The timer is off beforehand, so its running below is a result of the lost permission and not
    // of an open window.
    ASSERT_FALSE(w.state().permissionTimerRunning);

    w.sim.accessibility.setTrusted(false);
    // The disabled tap is what makes the coordinator look at the trust again. The expectations
    // that follow come without any advance, so it has to react within this call.
    w.sim.eventTaps.disableTaps(EventType::tapDisabledByTimeout);
    EXPECT_FALSE(w.state().lastSetupState->accessibilityTrusted);
    EXPECT_TRUE(w.state().permissionTimerRunning);
    EXPECT_NE(w.menu().find("Accessibility Permission Needed"), nullptr);

    // Three ticks without trust: polling must go on and not give up after the first one.
    w.advance(6);
    EXPECT_TRUE(w.state().permissionTimerRunning);
    w.sim.accessibility.setTrusted(true);
    w.advance(2);
    EXPECT_TRUE(w.state().keyTapActive);
    EXPECT_FALSE(w.state().permissionTimerRunning) << "the window is closed, so polling ends";
    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::swallowed);
}

TEST(Permission, OpenSystemSettingsPromptsOpensThePaneAndFallsBack)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.sim.accessibility.setTrusted(false);
    // The failing address forces the second way, opening the settings application at the location
    // the workspace gives.
    w.sim.workspace.setOpenURLSucceeds(false);
    w.sim.workspace.setApplication("com.apple.systempreferences", "/Applications/System Settings.app");
    w.launch();
    w.advance(1);
    ASSERT_TRUE(w.window()->findButton("Open System Settings")->click());
    EXPECT_EQ(w.sim.accessibility.promptCount(), 1);
    EXPECT_EQ(w.sim.workspace.openedURLs(),
              (std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"}));
    EXPECT_EQ(w.sim.workspace.openedApplications(), (std::vector<std::string>{"/Applications/System Settings.app"}));

    CoordinatorWorld outside;
    outside.returningUserWithTwoDisplays();
    outside.sim.accessibility.setTrusted(false);
    // Outside Applications the permission would be asked for a copy in the wrong place, so neither
    // the prompt nor the pane may appear.
    outside.sim.bundle.setLocation("/tmp/Lumeno.app");
    outside.launch();
    outside.advance(1);
    outside.app->currentSetupWindow()->openSettings(); // the button is disabled; the call still does nothing
    EXPECT_EQ(outside.sim.accessibility.promptRequestCount(), 0);
    EXPECT_TRUE(outside.sim.workspace.openedURLs().empty());
}

// ---------------------------------------------------------------- sleep, wake, displays

TEST_F(RefreshFixture, SleepThenABurstOfWakesRestartsTheTapAndSynchronizesOnce)
{
    w.sim.workspace.post(WorkspaceNotification::willSleep);
    EXPECT_FALSE(w.state().keyTapActive);
    EXPECT_EQ(w.state().lastSetupState->displays, Displays::checking);
    // A minute asleep must bring no synchronization; one would show up as an extra entry in the
    // count at the end.
    w.advance(60);
    const double wakeStart = w.seconds();
    w.sim.workspace.post(WorkspaceNotification::didWake);
    w.advance(0.3);
    w.sim.workspace.post(WorkspaceNotification::screensDidWake);
    w.advance(0.35);
    w.sim.workspace.post(WorkspaceNotification::sessionDidBecomeActive);
    // The tap is back before any more time passes, while the synchronization still waits for its
    // delay.
    EXPECT_TRUE(w.state().keyTapActive);
    w.advance(10);
    ASSERT_EQ(w.syncTimes.size(), 1u);
    // The wakes come at 0, 0.3 and 0.65 seconds, and the delay counts from the last: 0.65 + 0.4 =
    // 1.05.
    EXPECT_NEAR(w.syncTimes[0], wakeStart + 0.65 + 0.4, 1e-9);
    EXPECT_EQ(w.state().displayState, Displays::available);
}

TEST_F(RefreshFixture, AConnectedDisplayJoinsAtTheReferenceBrightnessAfterTheLastCallback)
{
    const double start = w.seconds();
    w.sim.displays.connect({3, 0.95f});
    w.advance(10);
    ASSERT_EQ(w.syncTimes.size(), 1u);
    EXPECT_NEAR(w.syncTimes[0], start + 0.4, 1e-9);
    // The new display takes on the shared value; its own 0.95 does not become the reference for
    // the others.
    EXPECT_FLOAT_EQ(w.brightness(3), 0.4f);
}

TEST_F(RefreshFixture, ABeginCallbackAloneIsIgnored)
{
    const auto generation = w.state().refreshGeneration;
    // The true marks the start of a change. A refresh at that point could read displays that are
    // still being rearranged, so only the callback that follows the change counts.
    w.sim.displays.deliverReconfiguration(1, true);
    w.advance(10);
    EXPECT_EQ(w.state().refreshGeneration, generation);
    EXPECT_TRUE(w.syncTimes.empty());
}

TEST_F(RefreshFixture, ASessionBecomingActiveWithoutSleepActsLikeAWake)
{
    // Tears the tap down without a sleep, so that the session notice alone has to bring a new one.
    w.sim.eventTaps.invalidateTaps();
    w.sim.workspace.post(WorkspaceNotification::sessionDidBecomeActive);
    EXPECT_TRUE(w.state().keyTapActive) << "a new tap replaces the torn-down one";
    w.advance(1);
    EXPECT_EQ(w.syncTimes.size(), 1u);
}

// ---------------------------------------------------------------- ownership

TEST(Ownership, CallbacksOutlivingTheCoordinatorDoNothing)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.sim.accessibility.setTrusted(false);
    w.launch();
    w.advance(1);
    w.sim.displays.reconfigure(1);
    w.advance(0);
    // Paused before the delay runs out, so the synchronization reaches the controller's queue but
    // cannot start.
    w.sim.scheduler.setSerialQueuesPaused(true);
    w.advance(0.4); // a synchronization is on the controller's queue
    w.sim.displays.reconfigure(1);
    w.advance(0); // and a new refresh is pending on the main queue
    // The application must let go of the delegate before it is destroyed, or it would keep a
    // dangling pointer.
    w.sim.application.setDelegate(nullptr);
    w.app.reset();

    w.sim.scheduler.setSerialQueuesPaused(false);
    // Cleared after the coordinator is gone, so that a read recorded from here on can only come
    // from work that outlived it.
    w.syncTimes.clear();
    w.sim.workspace.post(WorkspaceNotification::didWake);
    w.sim.displays.reconfigure(2);
    w.advance(30);
    // The controller went with the coordinator, and its queued work with it.
    EXPECT_TRUE(w.syncTimes.empty()) << "a display was read after the coordinator was gone";
    EXPECT_EQ(w.sim.displays.reconfigurationCallbackCount(), 0u);
    EXPECT_EQ(w.sim.workspace.observerCount(), 0u);
    EXPECT_EQ(w.sim.timers.activeCount(), 0u);
    EXPECT_EQ(w.sim.eventTaps.tapCount(), 0u);
}

// A display change reported on another thread reaches the coordinator
// through the main queue, and is dropped there once the coordinator went in
// the meantime: the reporting thread never looks at the coordinator.
TEST(Ownership, ADisplayChangeFromAnotherThreadIsCheckedOnTheMainThread)
{
    const struct {
        const char* name;
        bool coordinatorGoesFirst;
        std::size_t synchronizations;
    } cases[] = {
        {"the coordinator is there", false, 1},
        {"the coordinator went before the main queue ran", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorWorld w;
        w.returningUserWithTwoDisplays();
        w.launch();
        w.advance(1);
        w.syncTimes.clear();

        // The thread is joined before the main queue runs. The change is then reported but not yet
        // delivered, and the second case can remove the coordinator in between.
        std::thread reporter([&w] { w.sim.displays.reconfigure(2); });
        reporter.join();
        if (c.coordinatorGoesFirst) {
            w.sim.application.setDelegate(nullptr);
            w.app.reset();
        }
        w.advance(5);
        EXPECT_EQ(w.syncTimes.size(), c.synchronizations);
    }
}

// ---------------------------------------------------------------- menu

TEST(Menu, OpeningItRepeatedlyWithNothingChangedTouchesNeitherTheSetupEntryNorTheWindow)
{
    CoordinatorWorld w;
    w.sim.displays.connect({1, 0.5f});
    w.launch();
    w.advance(1);
    ASSERT_TRUE(w.windowVisible());
    lumeno::sim::SimMenuItem* entry = w.menu().find("Ready to Sync Brightness");
    ASSERT_NE(entry, nullptr);
    // Counting the calls and not comparing the text shows whether a title was set again to the
    // same value, which the text alone would hide.
    const int titleSets = entry->titleSetCount();
    const int resizes = w.window()->resizeCount();

    for (int i = 0; i < 3; ++i) {
        w.menu().open();
        // Also runs work that opening the menu put off, so an update made a moment later is
        // counted too.
        w.advance(0);
    }
    EXPECT_EQ(entry->titleSetCount(), titleSets);
    EXPECT_EQ(w.window()->resizeCount(), resizes);

    w.sim.accessibility.setTrusted(false);
    // Opening the menu is enough to pick up the lost trust. Without this check, a menu that never
    // updated would pass as well.
    w.menu().open();
    EXPECT_GT(entry->titleSetCount(), titleSets) << "a real change does reach the menu";
}

} // namespace

namespace {

TEST(Idle, ARunningLumenoWithNothingToDoLeavesNoTimerAndNoPendingWork)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    ASSERT_TRUE(w.state().keyTapActive);
    EXPECT_FALSE(w.windowVisible());
    // No timer and no queued work means that nothing wakes the process until an event arrives.
    EXPECT_EQ(w.sim.timers.activeCount(), 0u);
    EXPECT_EQ(w.sim.scheduler.pendingCount(), 0u);

    // A key step leaves only the percentage's hide pending, and then nothing.
    EXPECT_EQ(w.keyDown(CoordinatorWorld::upKey), EventFate::swallowed);
    w.keyUp(CoordinatorWorld::upKey);
    w.advance(0);
    EXPECT_EQ(w.sim.scheduler.pendingCount(), 1u);
    // Passes the moment at which the percentage is hidden. That work must not schedule anything
    // further.
    w.advance(2);
    EXPECT_EQ(w.sim.scheduler.pendingCount(), 0u);
    EXPECT_EQ(w.sim.timers.activeCount(), 0u);
}

} // namespace
