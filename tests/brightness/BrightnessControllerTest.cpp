/*
 * Drives the brightness controller over fake displays and checks what it writes and reports. A
 * request is queued on the controller's serial queue, its step works on the displays there, and
 * the result is posted to the main queue, where the change callback runs before the completion.
 * Many tests run both queues on one simulated scheduler, so nothing moves until runPending; others
 * use a real worker thread and wait for it. The expected numbers hinge on a cached brightness: a
 * step starts from it, a synchronization replaces it and a failure drops it.
 */
#include "brightness/BrightnessController.h"

#include "FakeDisplays.h"
#include "platform/sim/SimLog.h"
#include "platform/shared/ThreadSerialQueue.h"
#include "platform/sim/SimScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using lumeno::BrightnessController;
using lumeno::BrightnessDirection;
using lumeno::testing::FakeDisplays;
using lumeno::testing::managerOver;
using Request = std::optional<BrightnessDirection>;
// A request without a direction is a synchronization: it spreads the reference brightness instead
// of stepping from the cache.
constexpr Request sync = std::nullopt;
constexpr Request up = BrightnessDirection::up;
constexpr Request down = BrightnessDirection::down;

// Members are destroyed in reverse order, so the controller goes first, while the queues, the log
// and the records its callback writes to still exist.
struct ControllerFixture {
    lumeno::sim::SimScheduler scheduler;
    lumeno::sim::SimMainQueue mainQueue{scheduler};
    lumeno::sim::SimDispatch dispatch{scheduler};
    lumeno::sim::SimLog log;
    std::shared_ptr<FakeDisplays> fake;
    std::vector<std::optional<float>> changes;
    std::vector<std::string> events; // "change" and "done:<bool>" in arrival order
    bool offMainCallback = false;
    std::unique_ptr<BrightnessController> controller;

    explicit ControllerFixture(std::shared_ptr<FakeDisplays> displays) : fake(std::move(displays))
    {
        // The callback captures this, so the fixture has to stay at the address where it was
        // built.
        controller = std::make_unique<BrightnessController>(
            BrightnessController::Environment{dispatch, mainQueue, log, "org.lumeno.Lumeno"}, managerOver(fake),
            [this](std::optional<float> value) {
                // Sticky: a single callback off the main thread leaves the flag set for the rest
                // of the test.
                offMainCallback |= !mainQueue.isMainThread();
                changes.push_back(value);
                events.push_back("change");
            });
    }

    // Completions go into the same event list as the changes, which makes the order between the
    // two kinds checkable.
    void adjust(Request direction)
    {
        controller->adjust(direction, [this](bool ok) {
            offMainCallback |= !mainQueue.isMainThread();
            events.push_back(ok ? "done:true" : "done:false");
        });
    }
};

struct Case {
    const char* name;
    std::vector<FakeDisplays::Display> displays;
    lumeno::platform::DisplayID main;
    std::vector<Request> prime;                     // run to completion first, results not checked
    std::function<void(FakeDisplays&)> meanwhile;   // what changes before the requests
    std::vector<Request> requests;                  // issued together, then run
    // One entry for each request; an empty one stands for a request that failed.
    std::vector<std::optional<float>> reported;
    std::vector<std::optional<float>> finalReadings; // per display, in list order
};

TEST(BrightnessController, RequestsAndTheirResults)
{
    // Alters the readings behind the controller's back, so its cache keeps the old value and the
    // two can be told apart.
    const auto userMovesDisplaysTo09 = [](FakeDisplays& f) {
        for (auto& d : f.displays) {
            d.reading = 0.9f;
        }
    };
    const auto writesStartFailing = [](FakeDisplays& f) {
        for (auto& d : f.displays) {
            d.writable = false;
        }
    };
    // One step is 0.0625. In the first row the synchronization spreads 1.0 to both displays, and
    // the step up to 1.0625 is clamped to 1.0 but still written and reported. In the row with
    // changes made by other means the cache is 0.5 and the displays read 0.9: up gives 0.5625, not
    // 0.9625. Where every write fails, both displays end at 0.5 because the earlier
    // synchronization had already levelled them. A reading of 1.5 is out of range and counts as
    // unreadable.
    const Case cases[] = {
        {"cache 1.0, up: clamped and written again", {{1, 1.0f}, {2, 0.2f}}, 1, {sync}, nullptr, {up}, {1.0f},
         {1.0f, 1.0f}},
        {"cache 0.03, down: clamped to 0", {{1, 0.03f}}, 1, {sync}, nullptr, {down}, {0.0f}, {0.0f}},
        {"sync follows the main display", {{1, 0.8f}, {2, 0.5f}}, 2, {}, nullptr, {sync}, {0.5f}, {0.5f, 0.5f}},
        {"sync with the main display unreadable uses the first readable", {{1, 0.7f}, {2, std::nullopt}, {3, 0.2f}},
         2, {}, nullptr, {sync}, {0.7f}, {0.7f, std::nullopt, 0.7f}},
        {"first press starts from the reference", {{1, 0.4f}, {2, 0.9f}}, 1, {}, nullptr, {up},
         {0.4f + 0.0625f}, {0.4f + 0.0625f, 0.4f + 0.0625f}},
        {"a step ignores changes made by other means", {{1, 0.5f}, {2, 0.5f}}, 1, {sync}, userMovesDisplaysTo09,
         {up}, {0.5625f}, {0.5625f, 0.5625f}},
        {"a sync overwrites the cache with the reference", {{1, 0.5f}}, 1, {sync}, userMovesDisplaysTo09,
         {sync, down}, {0.9f, 0.9f - 0.0625f}, {0.9f - 0.0625f}},
        {"every write fails: absent, and the cache is gone", {{1, 0.5f}, {2, 0.6f}}, 1, {sync}, writesStartFailing,
         {up}, {std::nullopt}, {0.5f, 0.5f}},
        {"no readable display: absent", {{1, std::nullopt}, {2, 1.5f}}, 1, {}, nullptr, {up, sync},
         {std::nullopt, std::nullopt}, {std::nullopt, 1.5f}},
        {"no displays at all: absent", {}, 1, {}, nullptr, {sync}, {std::nullopt}, {}},
        {"one write fails: still a success", {{1, 0.5f, false}, {2, 0.5f}}, 1, {}, nullptr, {up}, {0.5625f},
         {0.5f, 0.5625f}},
        {"three quick presses queue in order", {{1, 0.5f}}, 1, {sync}, nullptr, {up, up, up},
         {0.5625f, 0.625f, 0.6875f}, {0.6875f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture f(std::make_shared<FakeDisplays>(c.displays, c.main));
        for (Request r : c.prime) {
            f.adjust(r);
        }
        // Runs the queued steps and the reports they post to the main queue, so the cache is
        // settled before the scene changes.
        f.scheduler.runPending();
        // Clears the records of the priming requests. The controller's cache stays, and the
        // requests below depend on it.
        f.changes.clear();
        f.events.clear();
        if (c.meanwhile) {
            c.meanwhile(*f.fake);
        }

        for (Request r : c.requests) {
            f.adjust(r);
        }
        EXPECT_TRUE(f.changes.empty()) << "adjust only enqueues";
        f.scheduler.runPending();

        // Has to be fatal, because the loop below indexes the changes by the expected count.
        ASSERT_EQ(f.changes.size(), c.reported.size());
        std::vector<std::string> expectedEvents;
        for (std::size_t i = 0; i < c.reported.size(); ++i) {
            // Presence is compared first, so the values below are dereferenced only when both
            // sides have one.
            ASSERT_EQ(f.changes[i].has_value(), c.reported[i].has_value()) << "report " << i;
            if (c.reported[i]) {
                EXPECT_FLOAT_EQ(*f.changes[i], *c.reported[i]) << "report " << i;
            }
            // Each request must give its change directly followed by its own completion. Two
            // successes read change, done:true, change, done:true, and not both changes first.
            expectedEvents.push_back("change");
            expectedEvents.push_back(c.reported[i] ? "done:true" : "done:false");
        }
        EXPECT_EQ(f.events, expectedEvents);
        EXPECT_FALSE(f.offMainCallback);
        ASSERT_EQ(f.fake->displays.size(), c.finalReadings.size());
        for (std::size_t i = 0; i < c.finalReadings.size(); ++i) {
            ASSERT_EQ(f.fake->displays[i].reading.has_value(), c.finalReadings[i].has_value()) << "display " << i;
            if (c.finalReadings[i]) {
                EXPECT_FLOAT_EQ(*f.fake->displays[i].reading, *c.finalReadings[i]) << "display " << i;
            }
        }
    }
}

TEST(BrightnessController, AfterAFailureTheNextStepStartsFromTheReferenceAgain)
{
    ControllerFixture f(std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{{1, 0.5f}}, 1));
    f.adjust(sync);
    f.scheduler.runPending();
    // The next step now fails on its one display, which reports an absent value and drops the
    // cached 0.5.
    f.fake->displays[0].writable = false;
    f.adjust(up);
    f.scheduler.runPending();
    // The user moved the display meanwhile; without a cache the reading counts.
    f.fake->displays[0] = {1, 0.25f, true};
    // The base is now the fresh reading: 0.25 + 0.0625 = 0.3125. A cache that had survived the
    // failure would give 0.5625.
    f.adjust(up);
    f.scheduler.runPending();
    ASSERT_EQ(f.changes.size(), 3u);
    EXPECT_EQ(f.changes[1], std::nullopt);
    EXPECT_FLOAT_EQ(f.changes[2].value(), 0.3125f);
}

TEST(BrightnessController, WorksOffTheMainThreadOnItsOwnLabelledQueue)
{
    ControllerFixture f(std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{{1, 0.5f}}, 1));
    // The queue is made when the controller is constructed, before any request.
    ASSERT_EQ(f.dispatch.createdQueues().size(), 1u);
    EXPECT_EQ(f.dispatch.createdQueues()[0].label, "org.lumeno.Lumeno.brightness");
    EXPECT_EQ(f.dispatch.createdQueues()[0].qos, lumeno::platform::QualityOfService::userInteractive);

    f.adjust(up);
    EXPECT_EQ(f.fake->reads, 0) << "no display is touched on the caller's thread";
    f.scheduler.runPending();
    // The first step has no cache, so it reads the single display once to find its base.
    EXPECT_EQ(f.fake->reads, 1);
    EXPECT_TRUE(f.log.lines().empty());
}

// Whoever drops the controller is done with it: a step it had queued
// touches no display and reports nothing.
TEST(BrightnessController, AReleasedControllerLeavesItsQueuedStepsUndone)
{
    ControllerFixture f(std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{{1, 0.5f}}, 1));
    f.adjust(up);
    // The step is queued but has not run at this point, since the scheduler has not been turned
    // yet.
    f.controller.reset();
    f.scheduler.runPending();
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(f.fake->reads, 0);
    EXPECT_TRUE(f.fake->writes.empty());
}

// Several steps at once start from the same base a single step would, and
// clamp once.
TEST(BrightnessController, AnAdjustmentBySeveralStepsAddsThemUpFirst)
{
    // All steps are added before clamping, from a base of 0.5. Three up give 0.5 + 0.1875 =
    // 0.6875, twenty up reach 1.75 and are cut to 1.0, nine down reach -0.0625 and are cut to 0.
    // Zero steps still cause a write.
    const struct {
        const char* name;
        bool cached; // a synchronization ran first
        int steps;
        float written;
    } cases[] = {
        {"three up from the cache", true, 3, 0.6875f},
        {"three down from the cache", true, -3, 0.3125f},
        {"none: the cache written again", true, 0, 0.5f},
        {"beyond the top", true, 20, 1.0f},
        {"beyond the bottom", true, -9, 0.0f},
        {"without a cache, from the reference", false, 2, 0.625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture f(std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{{1, 0.5f}}, 1));
        if (c.cached) {
            f.adjust(sync);
            f.scheduler.runPending();
            f.fake->displays[0].reading = 0.9f; // the cache, not this, is the base
        }
        f.controller->adjustBy(c.steps, [&](bool ok) { f.events.push_back(ok ? "done:true" : "done:false"); });
        f.scheduler.runPending();
        ASSERT_FALSE(f.fake->writes.empty());
        // The last write is the one to check: in the cached cases the synchronization has already
        // written 0.5 before it.
        EXPECT_FLOAT_EQ(f.fake->writes.back().value, c.written);
        EXPECT_EQ(f.events.back(), "done:true");
    }
}

// A display service whose first write waits until the test lets it go.
class HeldDisplay final : public lumeno::DisplayBrightnessService {
public:
    // A constant reading in range keeps the display usable and gives the first step a base of 0.5.
    std::optional<float> brightness(lumeno::platform::DisplayID) override { return 0.5f; }
    bool setBrightness(lumeno::platform::DisplayID, float) override
    {
        // fetch_add returns the count before the increment, so just the first write signals and
        // waits. A second pass would throw, as a promise is set once and hands out its future
        // once.
        if (writes.fetch_add(1) == 0) {
            writing.set_value();
            release.get_future().wait();
        }
        return true;
    }

    // Atomic because the worker thread counts while the test thread reads.
    std::atomic<int> writes = 0;
    // Set by the worker once it is inside the first write; the promise below travels the other way
    // and lets that write go on.
    std::promise<void> writing;
    std::promise<void> release;
};

// Thread-backed queues that run `onDestroy` as soon as their owner starts
// destroying them, before the worker is joined.
class WatchedDispatch final : public lumeno::platform::Dispatch {
public:
    explicit WatchedDispatch(std::function<void()> onDestroy) : onDestroy(std::move(onDestroy)) {}

    std::unique_ptr<lumeno::platform::SerialQueue> makeSerialQueue(std::string label,
                                                                   lumeno::platform::QualityOfService qos) override
    {
        // Wraps a real worker queue and gives it its own copy of the callback, which therefore
        // runs once for each queue destroyed.
        return std::make_unique<Queue>(threads.makeSerialQueue(std::move(label), qos), onDestroy);
    }

private:
    class Queue final : public lumeno::platform::SerialQueue {
    public:
        Queue(std::unique_ptr<lumeno::platform::SerialQueue> inner, std::function<void()> onDestroy)
            : inner(std::move(inner)), onDestroy(std::move(onDestroy))
        {
        }
        // The order matters. The callback releases the held write, and only then does destroying
        // the inner queue join the worker. The other way round, the join would wait for a write
        // that nobody lets go.
        ~Queue() override
        {
            onDestroy();
            inner.reset();
        }
        void async(std::function<void()> task) override { inner->async(std::move(task)); }
        const std::string& label() const override { return inner->label(); }
        lumeno::platform::QualityOfService qualityOfService() const override { return inner->qualityOfService(); }

    private:
        std::unique_ptr<lumeno::platform::SerialQueue> inner;
        std::function<void()> onDestroy;
    };

    lumeno::platform::ThreadDispatch threads;
    std::function<void()> onDestroy;
};

// Termination with a backlog: the write in flight ends, nothing queued is
// written, every request still hears back, and the worker is gone when
// finish() returns.
TEST(BrightnessController, FinishEndsTheAdjustmentInFlightAndSkipsTheBacklog)
{
    auto held = std::make_shared<HeldDisplay>();
    // The held write is let go only when the queue starts being destroyed, so the backlog is still
    // waiting behind it when finish() begins. The promise can be set once, which fits the single
    // queue the controller makes.
    WatchedDispatch dispatch([&held] { held->release.set_value(); });
    lumeno::sim::SimScheduler scheduler;
    lumeno::sim::SimMainQueue mainQueue{scheduler};
    lumeno::sim::SimLog log;
    std::vector<std::optional<float>> changes;
    auto controller = std::make_unique<BrightnessController>(
        BrightnessController::Environment{dispatch, mainQueue, log, "org.lumeno.Lumeno"},
        lumeno::DisplayManager{held, [] { return std::vector<lumeno::platform::DisplayID>{1}; }, [] { return 1u; }},
        [&](std::optional<float> value) { changes.push_back(value); });

    constexpr int backlog = 300;
    int answered = 0;
    for (int i = 0; i < backlog; ++i) {
        controller->adjust(up, [&](bool) { ++answered; });
    }
    // Waits until the worker is inside the first write. Without this, finish() could come before
    // any step had started, and no write would be in flight. The time limit turns a hang into a
    // failure.
    ASSERT_EQ(held->writing.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    controller->finish();
    EXPECT_EQ(held->writes, 1) << "a queued step was written after finish";

    // A request made after finish() is not written either, but it still gets its answer.
    controller->adjust(up, [&](bool) { ++answered; });
    // The reports were posted to the simulated main queue and run here on the test thread, so the
    // counter and the vector need no lock.
    scheduler.runPending();
    EXPECT_EQ(answered, backlog + 1);
    ASSERT_EQ(changes.size(), static_cast<std::size_t>(backlog + 1));
    EXPECT_FLOAT_EQ(changes.front().value(), 0.5625f);
    // Of 301 reports the first holds 0.5 + 0.0625 = 0.5625. The other 300 are absent: 299 skipped
    // from the backlog and one from the late request.
    EXPECT_EQ(std::count(changes.begin(), changes.end(), std::nullopt), backlog);
    EXPECT_EQ(held->writes, 1);
}

// The queue on a real worker thread: under ThreadSanitizer this shows the
// hand-off between the main thread and the queue is free of data races.
// The simulated main thread, with the controller's queue on a real worker
// thread.
struct ThreadedWorld {
    lumeno::sim::SimScheduler scheduler;
    lumeno::sim::SimMainQueue mainQueue{scheduler};
    lumeno::sim::SimDispatch dispatch{scheduler};
    lumeno::sim::SimLog log;

    // Switched in the constructor, so it is in force before controllerOver can have a queue made.
    ThreadedWorld() { dispatch.setThreaded(true); }

    std::unique_ptr<BrightnessController> controllerOver(std::shared_ptr<FakeDisplays> fake,
                                                         BrightnessController::BrightnessChange onChange)
    {
        return std::make_unique<BrightnessController>(
            BrightnessController::Environment{dispatch, mainQueue, log, "org.lumeno.Lumeno"}, managerOver(fake),
            std::move(onChange));
    }
};

TEST(BrightnessController, RealThreadQueueDeliversEveryResultInOrder)
{
    ThreadedWorld world;
    lumeno::sim::SimScheduler& scheduler = world.scheduler;
    lumeno::sim::SimMainQueue& mainQueue = world.mainQueue;
    auto fake = std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{{1, 0.0f}, {2, 0.3f}}, 1);

    std::vector<float> changes;
    std::vector<bool> completions;
    bool offMain = false;
    auto controller = world.controllerOver(fake, [&](std::optional<float> value) {
        offMain |= !mainQueue.isMainThread();
        // A failure is recorded as -1, which lies outside the range and cannot pass for an
        // expected brightness.
        changes.push_back(value.value_or(-1.0f));
    });
    constexpr int requests = 40;
    for (int i = 0; i < requests; ++i) {
        // Twenty up from 0.0 reach 1.0 at the sixteenth and stay there for four more; twenty down
        // then reach 0.0 after sixteen and stay again. Both clamps are exercised, and a lost or
        // swapped request would show in the sequence.
        controller->adjust(i < 20 ? up : down, [&](bool ok) {
            offMain |= !mainQueue.isMainThread();
            completions.push_back(ok);
        });
    }
    // Results may come in several batches, so this waits for the worker to post, delivers what is
    // there and repeats until every request has its completion.
    while (completions.size() < static_cast<std::size_t>(requests)) {
        ASSERT_TRUE(scheduler.waitForPosted(std::chrono::seconds(30))) << "results stopped arriving";
        scheduler.runPending();
    }
    controller.reset();

    EXPECT_FALSE(offMain);
    ASSERT_EQ(changes.size(), static_cast<std::size_t>(requests));
    float expected = 0.0f;
    for (int i = 0; i < requests; ++i) {
        expected += i < 20 ? 0.0625f : -0.0625f;
        // Clamped after each step, as the controller does. Clamping at the end would let the sum
        // climb to 1.25 and shift the values on the way down.
        expected = std::clamp(expected, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(changes[i], expected) << "request " << i;
        EXPECT_TRUE(completions[i]);
    }
}

// The hop back from the worker thread: a result already handed to the main
// queue when the controller goes is dropped there, on the main thread, and
// reaches neither the gone controller nor its caller. Under ThreadSanitizer
// this also shows the weak reference crosses threads without a race.
TEST(BrightnessController, AResultOnItsWayToAReleasedControllerIsDropped)
{
    ThreadedWorld world;
    auto fake = std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{{1, 0.5f}}, 1);
    int changes = 0;
    int completions = 0;
    auto controller = world.controllerOver(fake, [&changes](std::optional<float>) { ++changes; });

    controller->adjust(up, [&completions](bool) { ++completions; });
    // Returns once the worker has posted its result, which has not been delivered yet. The
    // controller is released in exactly that gap.
    ASSERT_TRUE(world.scheduler.waitForPosted(std::chrono::seconds(30))) << "the step never reported";
    controller.reset();
    EXPECT_EQ(world.scheduler.runPending(), 1u) << "the report still runs, and finds nobody";

    EXPECT_EQ(changes, 0);
    EXPECT_EQ(completions, 0);
    // The display was written before the controller went; what gets dropped is the report.
    EXPECT_EQ(fake->writes.size(), 1u);
}

} // namespace
