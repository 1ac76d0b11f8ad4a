// Display changes read on the Qt event loop: a fixture sysfs tree and a
// hotplug source the test makes readable, as udev would.
#include "platform/linux/session/DisplayHotplugWatcher.h"

#include "SysfsFixture.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

using lumeno::platform::DisplayHotplugWatcher;
using lumeno::platform::DisplayID;
using lumeno::platform::HotplugEventSource;
using lumeno::platform::LinuxDisplays;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::SysfsFixture;
using lumeno::testing::waitUntil;

// Backs the hotplug source with an eventfd counter: the descriptor is readable while the counter
// is above zero, which lets a test trigger the watcher by writing to it.
class EventFdHotplugSource final : public HotplugEventSource {
public:
    EventFdHotplugSource() : fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~EventFdHotplugSource() override { ::close(fd); }

    int fileDescriptor() const override { return fd; }
    // Reading returns the counter and resets it to zero, so two announcements made before a drain
    // come back as 2. With nothing pending the non-blocking read fails and the result is 0.
    // Without the reset the descriptor would stay readable.
    std::size_t drain() override
    {
        std::uint64_t pending = 0;
        return ::read(fd, &pending, sizeof pending) == 8 ? static_cast<std::size_t>(pending) : 0;
    }

private:
    int fd;
};

struct Delivery {
    DisplayID display = 0;
    bool begin = false;
    bool onMainThread = false;
    friend bool operator==(const Delivery&, const Delivery&) = default;
};

// userInfo must point to a vector of Delivery that lives as long as the callback can be called.
// The thread is noted here, inside the call, because the test cannot find it out afterwards.
void record(DisplayID display, bool begin, void* userInfo)
{
    const bool onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    static_cast<std::vector<Delivery>*>(userInfo)->push_back({display, begin, onMainThread});
}

void announce(int fd)
{
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(fd, &one, sizeof one), 8);
}

TEST(DisplayHotplugWatcher, DeliversAPlugOnTheMainThreadAndNothingAfterRemoval)
{
    SysfsFixture sysfs;
    const auto gpu = sysfs.addGpu("0000:03:00.0");
    // The connector ID 40 is the display number that the deliveries below are expected to carry.
    const auto cable = sysfs.addConnector(gpu, 0, "DP-1", ConnectorSetup().withStatus("disconnected").withConnectorID(40));
    LinuxDisplays displays(sysfs.root());
    auto source = std::make_unique<EventFdHotplugSource>();
    // Taken before the move, after which source is null.
    const int events = source->fileDescriptor();
    DisplayHotplugWatcher watcher(displays, std::move(source));
    std::vector<Delivery> deliveries;
    ASSERT_EQ(displays.registerReconfigurationCallback(record, &deliveries), lumeno::platform::statusSuccess);

    // The EDID goes in before the status, so whoever sees the connector as connected can also read
    // which display it is.
    sysfs.write(cable / "edid", SysfsFixture::makeEdid("DEL", 7, 1));
    sysfs.write(cable / "status", "connected\n");
    announce(events);
    ASSERT_TRUE(waitUntil([&] { return deliveries.size() == 2; }));
    // One plug makes two calls for display 40, first with begin set and then without, both on the
    // main thread.
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{40, true, true}, {40, false, true}}));

    // Removed while an event is already waiting: it is never called for it.
    sysfs.write(cable / "status", "disconnected\n");
    announce(events);
    ASSERT_EQ(displays.removeReconfigurationCallback(record, &deliveries), lumeno::platform::statusSuccess);
    // The same function with another vector is a new registration. Its two calls show that the
    // waiting event has been handled, so the unchanged count of deliveries is not merely read too
    // early.
    std::vector<Delivery> later;
    ASSERT_EQ(displays.registerReconfigurationCallback(record, &later), lumeno::platform::statusSuccess);
    ASSERT_TRUE(waitUntil([&] { return later.size() == 2; }));
    EXPECT_EQ(deliveries.size(), 2u);
}

} // namespace
