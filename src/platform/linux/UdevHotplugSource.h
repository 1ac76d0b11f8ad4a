#pragma once

#include "platform/linux/HotplugEventSource.h"

#include <memory>

struct udev;
struct udev_monitor;

namespace lumeno::platform {

// Changes of the "drm" subsystem as udev announces them (a monitor plugged
// in or out, a mode set).
class UdevHotplugSource final : public HotplugEventSource {
public:
    // Absent when udev cannot be reached (no netlink, e.g. in a sandbox).
    static std::unique_ptr<UdevHotplugSource> create();

    int fileDescriptor() const override;
    std::size_t drain() override;

private:
    struct UdevUnref {
        void operator()(udev* context) const;
    };
    struct MonitorUnref {
        void operator()(udev_monitor* monitor) const;
    };
    struct Passkey {};

public:
    UdevHotplugSource(Passkey, std::unique_ptr<udev, UdevUnref> context, std::unique_ptr<udev_monitor, MonitorUnref> monitor);

private:
    std::unique_ptr<udev, UdevUnref> context;
    std::unique_ptr<udev_monitor, MonitorUnref> monitor;
};

} // namespace lumeno::platform
