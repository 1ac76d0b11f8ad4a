/*
 * Connects the hotplug monitor's file descriptor to the Qt event loop, so that the monitor
 * processes its pending events whenever the descriptor becomes readable.
 */
#include "platform/linux/session/DisplayHotplugWatcher.h"

#include "platform/linux/UdevHotplugSource.h"

namespace lumeno::platform {

// The notifier needs the monitor's descriptor, so the monitor must stay declared before it in the
// class.
DisplayHotplugWatcher::DisplayHotplugWatcher(LinuxDisplays& displays, std::unique_ptr<HotplugEventSource> source)
    : monitor(displays, std::move(source)), notifier(monitor.fileDescriptor(), QSocketNotifier::Read)
{
    connect(&notifier, &QSocketNotifier::activated, this, [this] { monitor.processPending(); });
}

std::unique_ptr<DisplayHotplugWatcher> DisplayHotplugWatcher::overUdev(LinuxDisplays& displays, const Logger& logger)
{
    std::unique_ptr<UdevHotplugSource> source = UdevHotplugSource::create();
    if (!source) {
        logger.error("udev cannot be reached: displays plugged in or out are noticed only on wake or Check Again.");
        return nullptr;
    }
    // The watcher takes over the source; callers must expect the null result above.
    return std::make_unique<DisplayHotplugWatcher>(displays, std::move(source));
}

} // namespace lumeno::platform
