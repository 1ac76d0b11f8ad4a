#pragma once

#include "platform/Logging.h"
#include "platform/linux/DisplayHotplugMonitor.h"
#include "platform/linux/HotplugEventSource.h"
#include "platform/linux/LinuxDisplays.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace lumeno::platform {

// Puts the display hotplug monitor on the Qt event loop of the thread that
// makes it (the main thread): its events are read there and the
// reconfiguration callbacks run there, so a callback removed on the main
// thread can never be called afterwards. Nothing wakes the loop while no
// display changes.
class DisplayHotplugWatcher final : public QObject {
public:
    DisplayHotplugWatcher(LinuxDisplays& displays, std::unique_ptr<HotplugEventSource> source);

    // Over udev; absent (with one line in the log) where udev cannot be
    // reached, and display changes then go unnoticed.
    static std::unique_ptr<DisplayHotplugWatcher> overUdev(LinuxDisplays& displays, const Logger& logger);

private:
    DisplayHotplugMonitor monitor;
    QSocketNotifier notifier;
};

} // namespace lumeno::platform
