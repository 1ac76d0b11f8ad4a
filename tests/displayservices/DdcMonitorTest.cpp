#include "displayservices/DdcMonitor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace lumeno::displayservices;
using namespace std::chrono_literals;

// Generous: the worker is a real thread, and sanitizer builds are slow.
constexpr auto patience = 10s;

// A monitor the test drives step by step: exchanges can be held at a gate,
// and every answer is set by the test.
struct MonitorControls {
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    bool exchangeWaiting = false;
    DdcProblem readAnswer = DdcProblem::none;
    DdcReading reading{40, 100};
    DdcProblem writeAnswer = DdcProblem::none;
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
    bool waitForExchangeAtGate()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, patience, [this] { return exchangeWaiting; });
    }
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

    DdcProblem read(DdcReading& reading) override
    {
        std::unique_lock lock(controls->mutex);
        controls->passGate(lock);
        ++controls->reads;
        reading = controls->reading;
        return controls->readAnswer;
    }
    DdcProblem write(std::uint16_t value) override
    {
        std::unique_lock lock(controls->mutex);
        controls->writes.push_back(value);
        controls->passGate(lock);
        return controls->writeAnswer;
    }

private:
    std::shared_ptr<MonitorControls> controls;
};

class DdcMonitorTest : public ::testing::Test {
protected:
    std::unique_ptr<DdcMonitor> makeMonitor()
    {
        return std::make_unique<DdcMonitor>(std::make_unique<ControlledConnection>(controls), [controls = controls] {
            std::lock_guard lock(controls->mutex);
            return controls->attached;
        });
    }
    static bool settle(DdcMonitor& monitor) { return monitor.waitUntilIdle(std::chrono::steady_clock::now() + patience); }

    std::shared_ptr<MonitorControls> controls = std::make_shared<MonitorControls>();
};

TEST_F(DdcMonitorTest, IsProbedOnItsOwnThreadAndNotReadableBeforeThat)
{
    controls->setHold(true);
    auto monitor = makeMonitor();
    ASSERT_TRUE(controls->waitForExchangeAtGate());

    float value = -1.0f;
    EXPECT_EQ(monitor->brightness(value), DdcProblem::probing);
    EXPECT_EQ(monitor->setBrightness(0.5f), DdcProblem::probing);
    EXPECT_EQ(value, -1.0f);

    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    EXPECT_EQ(monitor->brightness(value), DdcProblem::none);
    EXPECT_FLOAT_EQ(value, 0.4f);
    EXPECT_NE(controls->exchangeThread, std::this_thread::get_id());
    EXPECT_TRUE(controls->writes.empty());
}

TEST_F(DdcMonitorTest, AHeldKeySendsTheFirstValueAndThenOnlyTheNewest)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    ASSERT_EQ(monitor->setBrightness(0.1f), DdcProblem::none);
    ASSERT_TRUE(controls->waitForExchangeAtGate());

    // The monitor is busy with 0.1; every further step is taken at once and
    // read back at once.
    for (int step = 2; step <= 9; ++step) {
        const float target = static_cast<float>(step) / 10.0f;
        ASSERT_EQ(monitor->setBrightness(target), DdcProblem::none);
        float value = 0.0f;
        ASSERT_EQ(monitor->brightness(value), DdcProblem::none);
        EXPECT_FLOAT_EQ(value, target);
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{10, 90}));
}

TEST_F(DdcMonitorTest, ValuesAreRoundedToTheMonitorsSteps)
{
    controls->reading = {10, 30};
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    ASSERT_EQ(monitor->setBrightness(0.5f), DdcProblem::none); // 15
    ASSERT_TRUE(settle(*monitor));
    ASSERT_EQ(monitor->setBrightness(0.0625f), DdcProblem::none); // 1.875 → 2
    ASSERT_TRUE(settle(*monitor));
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{15, 2}));
    float value = 0.0f;
    ASSERT_EQ(monitor->brightness(value), DdcProblem::none);
    EXPECT_FLOAT_EQ(value, 2.0f / 30.0f);
}

TEST_F(DdcMonitorTest, AMonitorThatStopsAnsweringMidWriteReadsAsFailedUntilItAnswersAgain)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    controls->writeAnswer = DdcProblem::noAnswer;
    ASSERT_EQ(monitor->setBrightness(0.3f), DdcProblem::none);
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    ASSERT_EQ(monitor->setBrightness(0.6f), DdcProblem::none);
    {
        std::lock_guard lock(controls->mutex);
        controls->readAnswer = DdcProblem::noAnswer;
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    // The newer value is dropped with the failed one: the monitor is silent.
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{30}));

    float value = 0.0f;
    EXPECT_EQ(monitor->brightness(value), DdcProblem::noAnswer); // asks for a probe
    EXPECT_EQ(monitor->setBrightness(0.9f), DdcProblem::noAnswer);
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    EXPECT_EQ(monitor->brightness(value), DdcProblem::noAnswer); // that probe failed too; asks again
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    {
        std::lock_guard lock(controls->mutex);
        controls->readAnswer = DdcProblem::none;
        controls->reading = {70, 100};
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
    ASSERT_EQ(monitor->brightness(value), DdcProblem::none);
    EXPECT_FLOAT_EQ(value, 0.7f);
    EXPECT_EQ(controls->reads, 3);
}

TEST_F(DdcMonitorTest, ReadsOfAFailedMonitorAskForOneProbeAtATime)
{
    controls->readAnswer = DdcProblem::noPermission;
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    float value = 0.0f;
    EXPECT_EQ(monitor->brightness(value), DdcProblem::noPermission);
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(monitor->brightness(value), DdcProblem::noPermission);
    }
    controls->setHold(false);
    ASSERT_TRUE(settle(*monitor));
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
    float value = 0.0f;
    EXPECT_EQ(monitor->brightness(value), DdcProblem::none); // the kept value, and a look in the background
    ASSERT_TRUE(settle(*monitor));
    EXPECT_EQ(monitor->brightness(value), DdcProblem::disconnected);
    EXPECT_EQ(monitor->setBrightness(0.5f), DdcProblem::disconnected);
    ASSERT_TRUE(settle(*monitor));
    EXPECT_TRUE(controls->writes.empty());
    EXPECT_EQ(controls->reads, 1);

    {
        std::lock_guard lock(controls->mutex);
        controls->attached = true;
        controls->reading = {80, 100};
    }
    EXPECT_EQ(monitor->brightness(value), DdcProblem::disconnected); // asks for a probe
    ASSERT_TRUE(settle(*monitor));
    ASSERT_EQ(monitor->brightness(value), DdcProblem::none);
    EXPECT_FLOAT_EQ(value, 0.8f);
}

TEST_F(DdcMonitorTest, StoppingDoesNotWaitForTheExchangeInProgress)
{
    auto monitor = makeMonitor();
    ASSERT_TRUE(settle(*monitor));
    controls->setHold(true);
    ASSERT_EQ(monitor->setBrightness(0.2f), DdcProblem::none);
    ASSERT_TRUE(controls->waitForExchangeAtGate());
    monitor->stop();
    EXPECT_FALSE(monitor->hasStopped());
    controls->setHold(false);
    monitor.reset(); // joins the worker once its exchange is done
    EXPECT_EQ(controls->writes, (std::vector<std::uint16_t>{20}));
}

} // namespace
