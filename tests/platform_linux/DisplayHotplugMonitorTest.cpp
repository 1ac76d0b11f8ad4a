/*
 * Checks how hotplug events become display callbacks and an up-to-date display list. Most tests
 * take the same path: change files in a sysfs fixture, announce events on a fake source, call
 * processPending, then compare the recorded calls. Changing the files and announcing are separate
 * steps, so a test can have either without the other. The last test opens the real udev source
 * instead.
 */
#include "platform/linux/DisplayHotplugMonitor.h"
#include "platform/linux/UdevHotplugSource.h"

#include "FakeHotplugSource.h"
#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace {

using lumeno::platform::DisplayHotplugMonitor;
using lumeno::platform::DisplayID;
using lumeno::platform::LinuxDisplays;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::FakeHotplugSource;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

struct Call {
    DisplayID display;
    bool begin;
    friend bool operator==(const Call&, const Call&) = default;
};

void record(DisplayID display, bool begin, void* userInfo)
{
    static_cast<std::vector<Call>*>(userInfo)->push_back({display, begin});
}

// With a timeout of zero, poll only looks and does not wait, so the answer describes this moment.
bool isReadable(int fd)
{
    pollfd readable{fd, POLLIN, 0};
    return ::poll(&readable, 1, 0) == 1;
}

class DisplayHotplugMonitorTest : public ::testing::Test {
protected:
    // Starts with DP-1 connected as display 40 and DP-2 empty as display 41. The monitor exists
    // before the first file is changed, so it knows this state and later changes are measured
    // against it.
    void SetUp() override
    {
        gpu = sysfs.addGpu("0000:03:00.0");
        left = sysfs.addConnector(gpu, 0, "DP-1", ConnectorSetup().withEdid(edid(1)).withConnectorID(40));
        right = sysfs.addConnector(gpu, 0, "DP-2", ConnectorSetup().withStatus("disconnected").withConnectorID(41));
        auto fake = std::make_unique<FakeHotplugSource>();
        // Kept to announce events with; the monitor owns the source from the next line on.
        source = fake.get();
        monitor = std::make_unique<DisplayHotplugMonitor>(displays, std::move(fake));
        ASSERT_EQ(displays.registerReconfigurationCallback(record, &calls), lumeno::platform::statusSuccess);
    }
    // Only the serial number varies, so two serials stand for two monitors of the same model.
    static std::vector<std::uint8_t> edid(std::uint32_t serial) { return SysfsFixture::makeEdid("DEL", 7, serial); }
    // Changes the files only. The monitor takes no notice until an event is announced and
    // processed.
    void plugIn(const fs::path& connector, std::uint32_t serial)
    {
        sysfs.write(connector / "edid", edid(serial));
        sysfs.write(connector / "status", "connected\n");
    }

    SysfsFixture sysfs;
    fs::path gpu;
    fs::path left;
    fs::path right;
    LinuxDisplays displays{sysfs.root()};
    FakeHotplugSource* source = nullptr;
    // Declared after displays, which it works on, and so destroyed before it.
    std::unique_ptr<DisplayHotplugMonitor> monitor;
    std::vector<Call> calls;
};

// The brightness thread asks for the list on every step; while the monitor
// watches, the answer is what it saw last, with no walk through sysfs.
TEST_F(DisplayHotplugMonitorTest, WhileItWatchesTheListIsWhatItSawLast)
{
    // Offers room for four displays and cuts the list to the number reported, so a comparison also
    // checks the count.
    auto ids = [this] {
        std::vector<DisplayID> listed(4);
        std::uint32_t count = 0;
        EXPECT_EQ(displays.activeDisplayList(listed, count), lumeno::platform::statusSuccess);
        listed.resize(count);
        return listed;
    };
    EXPECT_EQ(ids(), std::vector<DisplayID>{40});
    plugIn(right, 2);
    EXPECT_EQ(ids(), std::vector<DisplayID>{40}) << "sysfs was read although no event came";
    source->announce(1);
    monitor->processPending();
    EXPECT_EQ(ids(), (std::vector<DisplayID>{40, 41}));

    // Unreadable connectors keep nothing: each query tries sysfs itself.
    const fs::path classFolder = sysfs.root() / "class" / "drm";
    fs::rename(classFolder, sysfs.root() / "class" / "drm-away");
    // A plain file where the folder should be makes reading the connectors fail, which is not the
    // same as finding none.
    sysfs.write(classFolder, "garbage");
    source->announce(1);
    monitor->processPending();
    std::uint32_t count = 0;
    EXPECT_EQ(displays.activeDisplayList({}, count), LinuxDisplays::listFailed);
    fs::remove(classFolder);
    fs::rename(sysfs.root() / "class" / "drm-away", classFolder);
    // Right again without a new event, because the failed read left no list behind to answer from.
    EXPECT_EQ(ids(), (std::vector<DisplayID>{40, 41}));

    // This event lets the monitor keep a list again. Otherwise the query after its end would read
    // sysfs anyway and prove nothing about the reset.
    source->announce(1);
    monitor->processPending();
    monitor.reset();
    sysfs.write(left / "status", "disconnected\n");
    EXPECT_EQ(ids(), std::vector<DisplayID>{41}) << "without a monitor every query reads sysfs";
}

TEST_F(DisplayHotplugMonitorTest, AMonitorPluggedInGetsABeginAndAnEndCallback)
{
    plugIn(right, 2);
    EXPECT_FALSE(isReadable(monitor->fileDescriptor()));
    source->announce(3); // udev sends several events for one plug
    EXPECT_TRUE(isReadable(monitor->fileDescriptor()));
    monitor->processPending();
    // Three events were waiting, yet there is one begin and one end: a single call takes them
    // together as one change.
    EXPECT_EQ(calls, (std::vector<Call>{{41, true}, {41, false}}));
    EXPECT_FALSE(isReadable(monitor->fileDescriptor()));
}

TEST_F(DisplayHotplugMonitorTest, UnplugAndAnotherMonitorOnTheSameCableAreChangesToo)
{
    sysfs.write(left / "status", "disconnected\n");
    source->announce(1);
    monitor->processPending();
    EXPECT_EQ(calls, (std::vector<Call>{{40, true}, {40, false}}));

    calls.clear();
    // The same monitor returns to the same connector, so the display has its old ID, 40.
    plugIn(left, 1);
    source->announce(1);
    monitor->processPending();
    EXPECT_EQ(calls, (std::vector<Call>{{40, true}, {40, false}}));

    calls.clear();
    // The connector stays connected and only the serial in the EDID goes from 1 to 99, so a
    // comparison of status alone would miss the change.
    sysfs.write(left / "edid", edid(99));
    source->announce(1);
    monitor->processPending();
    EXPECT_EQ(calls, (std::vector<Call>{{40, true}, {40, false}}));
}

TEST_F(DisplayHotplugMonitorTest, SeveralChangesAtOnceBeginAllBeforeEndingAll)
{
    sysfs.write(left / "status", "disconnected\n");
    plugIn(right, 2);
    source->announce(2);
    monitor->processPending();
    // One display goes and one comes in the same round. Both begin before either ends, so whoever
    // waits for the ends does not act on half of the change.
    EXPECT_EQ(calls, (std::vector<Call>{{40, true}, {41, true}, {40, false}, {41, false}}));
}

TEST_F(DisplayHotplugMonitorTest, NothingIsDeliveredWithoutAnEvent)
{
    // With no event waiting, processing must stay silent, whether or not the files have changed.
    monitor->processPending();
    // A change the kernel has not announced yet is picked up with its event.
    plugIn(right, 2);
    monitor->processPending();
    EXPECT_TRUE(calls.empty());
    source->announce(1);
    monitor->processPending();
    EXPECT_EQ(calls, (std::vector<Call>{{41, true}, {41, false}}));
}

TEST_F(DisplayHotplugMonitorTest, AnEventWithoutAVisibleChangeStillCompletesAChangeOfEveryActiveDisplay)
{
    plugIn(right, 2);
    source->announce(1);
    monitor->processPending();
    // Drops the calls of the plugging-in, so that only those of the second event are compared.
    calls.clear();
    // A mode set: the same connectors with the same monitors.
    source->announce(4);
    monitor->processPending();
    EXPECT_EQ(calls, (std::vector<Call>{{40, true}, {41, true}, {40, false}, {41, false}}));
}

TEST_F(DisplayHotplugMonitorTest, WithNoActiveDisplayAnEventIsAChangeOfNoDisplayInParticular)
{
    sysfs.write(left / "status", "disconnected\n");
    source->announce(1);
    monitor->processPending();
    calls.clear();
    source->announce(1);
    monitor->processPending();
    // With the list empty there is no ID to report, so noDisplay takes its place and listeners
    // still get their pair.
    EXPECT_EQ(calls, (std::vector<Call>{{DisplayHotplugMonitor::noDisplay, true}, {DisplayHotplugMonitor::noDisplay, false}}));
}

TEST_F(DisplayHotplugMonitorTest, AnEventReadWhileSysfsIsUnreadableIsNotLost)
{
    const fs::path classFolder = sysfs.root() / "class" / "drm";
    fs::rename(classFolder, sysfs.root() / "class" / "drm-away");
    sysfs.write(classFolder, "garbage");
    plugIn(right, 2);
    source->announce(1);
    monitor->processPending();
    // The displays known before stand for the change; the program's refresh
    // reads the list again after it.
    EXPECT_EQ(calls, (std::vector<Call>{{40, true}, {40, false}}));

    calls.clear();
    fs::remove(classFolder);
    fs::rename(sysfs.root() / "class" / "drm-away", classFolder);
    source->announce(1);
    monitor->processPending();
    // Only 41 is reported because the comparison is with the list from before the failure, {40}
    // against {40, 41}. Had the failed read been kept as an empty list, 40 would appear here as
    // new.
    EXPECT_EQ(calls, (std::vector<Call>{{41, true}, {41, false}}));
}

struct SelfRemoving {
    LinuxDisplays* displays = nullptr;
    int calls = 0;
};

// The removal happens inside the delivery, on the same thread, so it must not wait for the
// delivery to finish.
void removeMyself(DisplayID, bool, void* userInfo)
{
    auto* self = static_cast<SelfRemoving*>(userInfo);
    ++self->calls;
    self->displays->removeReconfigurationCallback(removeMyself, self);
}

TEST_F(DisplayHotplugMonitorTest, ACallbackMayRemoveItselfWhileBeingCalled)
{
    SelfRemoving self{&displays};
    // Registered after record, which has to get both of its calls although this registration
    // disappears in the middle of the round.
    ASSERT_EQ(displays.registerReconfigurationCallback(removeMyself, &self), lumeno::platform::statusSuccess);
    plugIn(right, 2);
    source->announce(1);
    monitor->processPending();
    // It removed itself at the begin call and so does not hear the end.
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(calls, (std::vector<Call>{{41, true}, {41, false}}));
}

TEST(UdevHotplugSource, WatchesTheDrmSubsystemWithoutBlocking)
{
    // No source comes back where the socket cannot be opened, as may happen in a container, and
    // the test is then skipped.
    std::unique_ptr<lumeno::platform::UdevHotplugSource> source = lumeno::platform::UdevHotplugSource::create();
    if (!source) {
        GTEST_SKIP() << "udev's netlink socket is not available here";
    }
    EXPECT_GE(source->fileDescriptor(), 0);
    EXPECT_EQ(source->drain(), 0u); // returns at once with nothing pending
}

} // namespace
