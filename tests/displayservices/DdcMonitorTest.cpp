/*
 * Tests DdcMonitor against a scripted connection whose exchanges can be stopped halfway. The test
 * and the monitor's worker thread share one MonitorControls: the test sets answers and closes the
 * gate, and ControlledConnection records each attempt and waits there. A typical test lets the
 * first probe finish with settle(), closes the gate, makes a call, waits until the exchange has
 * reached the gate, checks what callers see meanwhile, and then opens it and settles again. No
 * test depends on sleeping for a fixed time.
 */
#include "displayservices/DdcMonitor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace lumeno::displayservices;
using lumeno::Failure;
using lumeno::Result;
using namespace std::chrono_literals;

// Generous: the worker is a real thread, and sanitizer builds are slow.
constexpr auto patience = 10s;

// The problem a call reports; absent when it went through.
template <typename T>
std::optional<DdcProblem> problemOf(const Result<T, DdcProblem>& result)
{
    return result ? std::nullopt : std::optional(result.error());
}

// A monitor the test drives step by step: exchanges can be held at a gate,
// and every answer is set by the test.
struct MonitorControls {
    // Guards the fields below while the worker may be running. Tests touch them without it only
    // where the worker is idle, held or not yet started.
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    // True while an exchange stands at the gate. With the gate open it is set and cleared under
    // one lock, so the test never sees it.
    bool exchangeWaiting = false;
    std::optional<DdcProblem> readFailure; // absent: the monitor answers
    DdcReading reading{40, 100};
    std::optional<DdcProblem> writeFailure;
    std::vector<std::uint16_t> writes; // attempted, in order
    int reads = 0;
    bool attached = true;
    std::thread::id exchangeThread;

    void setHold(bool held)
    {
        std::lock_guard lock(mutex);
        hold = held;
        changed.notify_all();
    }
    // Gives false after the time limit, so a worker that never starts its exchange fails the test
    // and does not hang it.
    bool waitForExchangeAtGate()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, patience, [this] { return exchangeWaiting; });
    }
    // The caller must hold the lock. Waiting releases it, which lets the test change the answers
    // while an exchange is held. After the gate opens, exchangeWaiting stays true until the worker
    // wakes, so tests settle before they wait for another exchange.
    void passGate(std::unique_lock<std::mutex>& lock)
    {
        exchangeThread = std::this_thread::get_id();
        exchangeWaiting = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !hold; });
        exchangeWaiting = false;
    }
};

class ControlledConnection final : public DdcConnection {
public:
    explicit ControlledConnection(std::shared_ptr<MonitorControls> controls) : controls(std::move(controls)) {}

    Result<DdcReading, DdcProblem> read() override
    {
        std::unique_lock lock(controls->mutex);
        controls->passGate(lock);
        // Counted after the gate, and failed reads count too. The answer is also chosen only now,
        // so a held read reports what the test has set in the meantime.
        ++controls->reads;
        if (controls->readFailure) {
            return Failure(*controls->readFailure);
        }
        return controls->reading;
    }
    Result<void, DdcProblem> write(std::uint16_t value) override
    {
        std::unique_lock lock(controls->mutex);
        // Recorded before the gate, so a write that is held or fails still shows up as attempted.
        controls->writes.push_back(value);
        controls->passGate(lock);
        if (controls->writeFailure) {
            return Failure(*controls->writeFailure);
        }
        return {};
    }

private:
    std::shared_ptr<MonitorControls> controls;
};

class DdcMonitorTest : public ::testing::Test {
protected:
    std::unique_ptr<DdcMonitor> makeMonitor()
    {
        // Both the connection and this callback share ownership of the controls, so these live as
        // long as the monitor needs them.
        return std::make_unique<DdcMonitor>(std::make_unique<ControlledConnection>(controls), [controls = controls] {
            std::lock_guard lock(controls->mutex);
            return controls->attached;
        });
    }
    static bool settle(DdcMonitor& monitor) { return monitor.waitUntilIdle(std::chrono::steady_clock::now() + patience); }
    // The level a read serves; a failed read fails the test.
    static float level(DdcMonitor& monitor)
    {
        const Result<float, DdcProblem> read = monitor.brightness();
        EXPECT_TRUE(read.ok()) << "the read failed";
        // A failed read gives -1, which lies outside the range of levels and so cannot pass for a
        // real one.
        return read.valueOr(-1.0f);
    }

    std::shared_ptr<MonitorControls> controls = std::make_shared<MonitorControls>();
};

TEST_F(DdcMonitorTest, IsProbedOnItsOwnThreadAndNotReadableBeforeThat)
{
    // The gate is closed before the monitor exists; otherwise the first probe could finish before
    // the checks below.
    controls->setHold(true);
    auto monitor = makeMonitor();
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::probing);
    EXPECT_EQ(problemOf(monitor->setBrightness(0.5f)), DdcProblem::probing);

    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    EXPECT_FLOAT_EQ(level(*monitor), 0.4f);
    EXPECT_NE(controls->exchangeThread, std::this_thread::get_id());
    // The value set during the probe was refused, not kept for later.
    EXPECT_TRUE(controls->writes.empty());
}

TEST_F(DdcMonitorTest, AHeldKeySendsTheFirstValueAndThenOnlyTheNewest)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    // Closed only after the first probe is done, so the exchange that gets held is the write of
    // 0.1.
    controls->setHold(true);
    ASSERT_EQ(problemOf(monitor->setBrightness(0.1f)), std::nullopt);
    ASSERT_TRUE(controls->waitForExchangeAtGate());

    // The monitor is busy with 0.1; every further step is taken at once and
    // read back at once.
    for (int step = 2; step <= 9; ++step) {
        const float target = static_cast<float>(step) / 10.0f;
        ASSERT_EQ(problemOf(monitor->setBrightness(target)), std::nullopt);
        EXPECT_FLOAT_EQ(level(*monitor), target);
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    // 0.1 of 100 is sent as 10. The values 0.2 to 0.8 each give way to the next while they wait,
    // and 0.9 goes out as 90.
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{10, 90}));
}

TEST_F(DdcMonitorTest, ValuesAreRoundedToTheMonitorsSteps)
{
    controls->reading = {10, 30};
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    ASSERT_EQ(problemOf(monitor->setBrightness(0.5f)), std::nullopt); // 15
    // Without this wait the next value could replace 15 before it is sent.
    ASSERT_TRUE(settle(*monitor));
    ASSERT_EQ(problemOf(monitor->setBrightness(0.0625f)), std::nullopt); // 1.875 → 2
    ASSERT_TRUE(settle(*monitor));
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{15, 2}));
    // The level served is that of the step sent, 2 of 30 or about 0.067, not the 0.0625 asked for.
    EXPECT_FLOAT_EQ(level(*monitor), 2.0f / 30.0f);
}

TEST_F(DdcMonitorTest, AMonitorThatStopsAnsweringMidWriteReadsAsFailedUntilItAnswersAgain)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    controls->writeFailure = DdcProblem::noAnswer;
    ASSERT_EQ(problemOf(monitor->setBrightness(0.3f)), std::nullopt);
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    ASSERT_EQ(problemOf(monitor->setBrightness(0.6f)), std::nullopt);
    {
        // The worker gave up the mutex when it stopped at the gate, so the answer to later probes
        // can be changed in mid-write.
        std::lock_guard lock(controls->mutex);
        controls->readFailure = DdcProblem::noAnswer;
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    // The newer value is dropped with the failed one: the monitor is silent.
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{30}));
    EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::noAnswer); // asks for a probe
    EXPECT_EQ(problemOf(monitor->setBrightness(0.9f)), DdcProblem::noAnswer);
    ASSERT_TRUE(settle(*monitor));
    // Holds the next probe so that the monitor can recover before its answer is chosen. An open
    // gate could let that probe fail first.
    controls->setHold(true);
    EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::noAnswer); // that probe failed too; asks again
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    {
        std::lock_guard lock(controls->mutex);
        controls->readFailure.reset();
        controls->reading = {70, 100};
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    EXPECT_FLOAT_EQ(level(*monitor), 0.7f);
    // The first probe, the one that failed and the one that found the monitor answering again.
    EXPECT_EQ(controls->reads, 3);
}

TEST_F(DdcMonitorTest, ReadsOfAFailedMonitorAskForOneProbeAtATime)
{
    controls->readFailure = DdcProblem::noPermission;
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::noPermission);
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    // The probe asked for above is still held, so these ten reads report the known problem and add
    // no probe of their own.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::noPermission);
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    // One read from the first probe and one for all eleven calls.
    EXPECT_EQ(controls->reads, 2);
}

TEST_F(DdcMonitorTest, AMonitorNoLongerAttachedIsNotTalkedToUntilItIsBack)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    {
        std::lock_guard lock(controls->mutex);
        controls->attached = false;
    }
    EXPECT_FLOAT_EQ(level(*monitor), 0.4f); // the kept value, and a look in the background
    // Lets the background look finish; only after it do callers learn that the monitor is gone.
    ASSERT_TRUE(settle(*monitor));
    EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::disconnected);
    EXPECT_EQ(problemOf(monitor->setBrightness(0.5f)), DdcProblem::disconnected);
    ASSERT_TRUE(settle(*monitor));
    EXPECT_TRUE(controls->writes.empty());
    // Still just the first probe: attachment is checked before the connection is used, so a
    // detached monitor costs no exchange.
    EXPECT_EQ(controls->reads, 1);

    {
        std::lock_guard lock(controls->mutex);
        controls->attached = true;
        controls->reading = {80, 100};
    }
    EXPECT_EQ(problemOf(monitor->brightness()), DdcProblem::disconnected); // asks for a probe
    ASSERT_TRUE(settle(*monitor));
    EXPECT_FLOAT_EQ(level(*monitor), 0.8f);
}

TEST_F(DdcMonitorTest, StoppingDoesNotWaitForTheExchangeInProgress)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    ASSERT_EQ(problemOf(monitor->setBrightness(0.2f)), std::nullopt);
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    // The gate is still closed here, so a stop() that waited for the worker would never return.
    monitor->stop();
    EXPECT_FALSE(monitor->hasStopped());
    // Must come before the reset, whose join would otherwise wait for a gate that nobody opens.
    controls->setHold(false);
    monitor.reset(); // joins the worker once its exchange is done
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{20}));
}

} // namespace
