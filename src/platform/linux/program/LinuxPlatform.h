#pragma once

#include "platform/Platform.h"
#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/program/KeysFacilities.h"
#include "platform/linux/program/SessionFacilities.h"
#include "platform/linux/program/TextsFacilities.h"
#include "platform/linux/program/TrayFacilities.h"
#include "platform/linux/program/UpdatesFacilities.h"
#include "platform/linux/program/WidgetsFacilities.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/desktop/SingleInstance.h"
#include "platform/linux/osd/OnScreenLevel.h"
#include "platform/linux/widgets/NothingOpensAlert.h"

#include <memory>

namespace lumeno::platform {

class BusConnections;

// Every facility of the Linux desktop, one member per area, as the program
// gets them through platform(). Build it on the main thread once the
// QApplication exists; it outlives everything the program makes.
class LinuxPlatform {
public:
    // `instance` is this process's claim on the session bus (null when it
    // could not be made); `logSink` receives every log line from here on.
    LinuxPlatform(const BusConnections& buses, std::unique_ptr<LogSink> logSink,
                  std::unique_ptr<SingleInstance> instance);
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    Platform platform();

    DesktopFacilities& desktopFacilities() { return desktop; }

private:
    std::unique_ptr<SingleInstance> instance;
    DesktopFacilities desktop;
    FacilityContext context;
    SessionFacilities session;
    TextsFacilities texts;
    TrayFacilities tray;
    WidgetsFacilities widgets;
    KeysFacilities keys;
    UpdatesFacilities updates;
    NothingOpensAlert nothingOpens;
    OnScreenLevel levelOnScreen;
};

} // namespace lumeno::platform
