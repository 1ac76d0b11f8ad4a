// The reconfiguration-callback promises of platform/Displays.h, held by both
// implementations: the simulated displays the behaviour tests run on, and
// the Linux ones over sysfs and the hotplug monitor.

#include "platform/linux/DisplayHotplugMonitor.h"
#include "platform/sim/SimDisplays.h"

#include "FakeHotplugSource.h"
#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using lumeno::platform::DisplayID;
using lumeno::platform::Displays;
using lumeno::platform::statusSuccess;

constexpr DisplayID connected = 40;

// The two worlds have no common base. The typed tests need just platform() and change() from each,
// with one display, connected, to be changed.
class SimWorld {
public:
    SimWorld() { displays.connect({connected}); }
    Displays& platform() { return displays; }
    // One completed change of the connected display, as the world delivers it.
    void change() { displays.reconfigure(connected); }

private:
    lumeno::sim::SimDisplays displays;
};

// One connected monitor in a sysfs fixture. Its files stay the same in change(): the announced
// event alone has to be delivered as a completed change. Delivery happens inside processPending,
// on the thread that calls change().
class LinuxWorld {
public:
    LinuxWorld()
    {
        const auto gpu = sysfs.addGpu("0000:03:00.0");
        sysfs.addConnector(gpu, 0, "DP-1",
                           lumeno::testing::ConnectorSetup()
                               .withEdid(lumeno::testing::SysfsFixture::makeEdid("DEL", 7, 1))
                               .withConnectorID(connected));
        auto fake = std::make_unique<lumeno::testing::FakeHotplugSource>();
        // The monitor takes ownership of the source, so this plain pointer is good only as long as
        // the monitor lives.
        source = fake.get();
        monitor = std::make_unique<lumeno::platform::DisplayHotplugMonitor>(displays, std::move(fake));
    }
    Displays& platform() { return displays; }
    void change()
    {
        source->announce(1);
        monitor->processPending();
    }

private:
    // The order matters: displays is given the root of sysfs, and monitor is given displays.
    // Destruction runs the other way, so the monitor goes first.
    lumeno::testing::SysfsFixture sysfs;
    lumeno::platform::LinuxDisplays displays{sysfs.root()};
    lumeno::testing::FakeHotplugSource* source = nullptr;
    std::unique_ptr<lumeno::platform::DisplayHotplugMonitor> monitor;
};

struct Call {
    DisplayID display;
    bool begin;
    friend bool operator==(const Call&, const Call&) = default;
};

// The user-info has to be the address of a vector of Call, which must outlive the registration.
void record(DisplayID display, bool begin, void* userInfo)
{
    static_cast<std::vector<Call>*>(userInfo)->push_back({display, begin});
}
void ignore(DisplayID, bool, void*) {}

template <typename World>
class DisplayCallbackContract : public ::testing::Test {
protected:
    World world;
    // Refers into world and is initialized from it, so it has to come after it.
    Displays& displays = world.platform();
};

using Worlds = ::testing::Types<SimWorld, LinuxWorld>;
TYPED_TEST_SUITE(DisplayCallbackContract, Worlds);

TYPED_TEST(DisplayCallbackContract, ARegistrationIsTheCallbackWithItsUserInfoAndIsMadeOnce)
{
    // Only the addresses of these two count, as distinct user-info; ignore does not read them.
    int first = 0;
    int second = 0;
    using Callback = lumeno::platform::DisplayReconfigurationCallback;
    struct Step {
        bool add; // otherwise remove
        Callback callback;
        void* userInfo;
        bool succeeds;
    };
    // Steps 0 to 2 differ in callback or user-info and so are three registrations. Step 3 repeats
    // step 0 and step 4 has no callback, so both are refused. Step 5 removes a pair and step 6
    // finds it gone. Step 7 fails although its callback and its user-info are each registered,
    // because they are not registered together. Step 8 adds the removed pair again.
    const Step steps[] = {
        {true, ignore, &first, true},    {true, ignore, &second, true}, {true, record, &first, true},
        {true, ignore, &first, false},   {true, nullptr, &first, false}, {false, ignore, &first, true},
        {false, ignore, &first, false},  {false, record, &second, false}, {true, ignore, &first, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        const auto status = step.add ? this->displays.registerReconfigurationCallback(step.callback, step.userInfo)
                                     : this->displays.removeReconfigurationCallback(step.callback, step.userInfo);
        EXPECT_EQ(status == statusSuccess, step.succeeds) << "step " << i;
    }
}

TYPED_TEST(DisplayCallbackContract, EveryRegistrationHearsTheBeginAndThenTheEnd)
{
    std::vector<Call> first;
    std::vector<Call> second;
    ASSERT_EQ(this->displays.registerReconfigurationCallback(record, &first), statusSuccess);
    ASSERT_EQ(this->displays.registerReconfigurationCallback(record, &second), statusSuccess);
    this->world.change();
    const std::vector<Call> expected{{connected, true}, {connected, false}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);

    ASSERT_EQ(this->displays.removeReconfigurationCallback(record, &first), statusSuccess);
    this->world.change();
    EXPECT_EQ(first, expected);
    // Two calls from each of the two changes; the removed registration stayed at its first two.
    EXPECT_EQ(second.size(), 4u);
}

// The coordinator frees what its user-info points to once it has removed
// its callback; a callback that runs earlier in the same round may be what
// makes it go.
struct Remover {
    Displays* displays = nullptr;
    std::vector<Call>* victim = nullptr;
};

// Removes the victim at the begin call and then clears the pointer, so the end call of the same
// change does nothing.
void removeVictim(DisplayID, bool, void* userInfo)
{
    auto* remover = static_cast<Remover*>(userInfo);
    if (remover->victim) {
        remover->displays->removeReconfigurationCallback(record, remover->victim);
        remover->victim = nullptr;
    }
}

TYPED_TEST(DisplayCallbackContract, APairRemovedByAnEarlierCallbackOfTheRoundIsNotCalled)
{
    std::vector<Call> victim;
    Remover remover{&this->displays, &victim};
    // Registered before the victim, so that it is called earlier in the round.
    ASSERT_EQ(this->displays.registerReconfigurationCallback(removeVictim, &remover), statusSuccess);
    ASSERT_EQ(this->displays.registerReconfigurationCallback(record, &victim), statusSuccess);
    this->world.change();
    EXPECT_EQ(remover.victim, nullptr);
    EXPECT_TRUE(victim.empty());
    EXPECT_NE(this->displays.removeReconfigurationCallback(record, &victim), statusSuccess) << "already removed";
}

// A callback that is running on one thread while another removes it.
struct Slow {
    std::atomic<bool> entered = false;
    std::atomic<bool> removing = false;
    std::atomic<bool> returned = false;
};

void slowCallback(DisplayID, bool begin, void* userInfo)
{
    auto* slow = static_cast<Slow*>(userInfo);
    // Only the begin call is held up. An end call, should one still come, returns at once.
    if (!begin) {
        return;
    }
    slow->entered = true;
    while (!slow->removing) {
        std::this_thread::yield();
    }
    // Gives a removal that does not wait every chance to return first.
    for (int i = 0; i < 10000; ++i) {
        std::this_thread::yield();
    }
    slow->returned = true;
}

TYPED_TEST(DisplayCallbackContract, ARemovalOnAnotherThreadWaitsOutTheDeliveryInProgress)
{
    Slow slow;
    ASSERT_EQ(this->displays.registerReconfigurationCallback(slowCallback, &slow), statusSuccess);
    std::thread delivering([&] { this->world.change(); });
    // The removal must not start before the callback is running, or there would be no delivery to
    // wait for.
    while (!slow.entered) {
        std::this_thread::yield();
    }
    // Has to be set before the removal. The removal waits for the callback and the callback waits
    // for this flag, so in the other order neither would go on.
    slow.removing = true;
    EXPECT_EQ(this->displays.removeReconfigurationCallback(slowCallback, &slow), statusSuccess);
    // If the removal came back early, this would still be false, and a caller freeing its
    // user-info then would pull it from under the running callback.
    EXPECT_TRUE(slow.returned);
    // The checks above are not fatal, so the join is reached even when they fail; destroying a
    // thread that was not joined would end the process.
    delivering.join();
}

} // namespace
