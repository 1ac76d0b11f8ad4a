#include "platform/linux/UdevHotplugSource.h"

#include <libudev.h>
#include <poll.h>

#include <cstring>

namespace lumeno::platform {

void UdevHotplugSource::UdevUnref::operator()(udev* context) const
{
    udev_unref(context);
}

void UdevHotplugSource::MonitorUnref::operator()(udev_monitor* monitor) const
{
    udev_monitor_unref(monitor);
}

std::unique_ptr<UdevHotplugSource> UdevHotplugSource::create()
{
    std::unique_ptr<udev, UdevUnref> context(udev_new());
    if (!context) {
        return nullptr;
    }
    // The "udev" group: events after udev's rules have run, so that the
    // device's sysfs state is settled when we read it.
    std::unique_ptr<udev_monitor, MonitorUnref> monitor(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "drm", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor.get()) < 0) {
        return nullptr;
    }
    return std::make_unique<UdevHotplugSource>(Passkey{}, std::move(context), std::move(monitor));
}

UdevHotplugSource::UdevHotplugSource(Passkey, std::unique_ptr<udev, UdevUnref> context,
                                     std::unique_ptr<udev_monitor, MonitorUnref> monitor)
    : context(std::move(context)), monitor(std::move(monitor))
{
}

int UdevHotplugSource::fileDescriptor() const
{
    return udev_monitor_get_fd(monitor.get());
}

std::size_t UdevHotplugSource::drain()
{
    // Bounded, so that a socket that keeps reporting data it cannot deliver
    // never holds the main loop; what is left wakes it again.
    constexpr int mostEventsAtOnce = 256;
    std::size_t displayEvents = 0;
    pollfd pending{fileDescriptor(), POLLIN, 0};
    for (int received = 0; received < mostEventsAtOnce && ::poll(&pending, 1, 0) > 0 && (pending.revents & POLLIN);
         ++received) {
        udev_device* device = udev_monitor_receive_device(monitor.get());
        if (!device) {
            continue; // a message that was not for us (or malformed): already consumed
        }
        const char* subsystem = udev_device_get_subsystem(device);
        if (subsystem && std::strcmp(subsystem, "drm") == 0) {
            ++displayEvents;
        }
        udev_device_unref(device);
    }
    return displayEvents;
}

} // namespace lumeno::platform
