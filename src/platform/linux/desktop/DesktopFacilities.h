#pragma once

#include "platform/Logging.h"
#include "platform/linux/desktop/LinuxBundle.h"
#include "platform/linux/desktop/LinuxProcesses.h"
#include "platform/linux/desktop/QtApplication.h"
#include "platform/linux/desktop/QtMainQueue.h"
#include "platform/linux/desktop/QtMessageLog.h"
#include "platform/linux/desktop/QtTimers.h"
#include "platform/linux/desktop/SingleInstance.h"
#include "platform/linux/desktop/TerminationSignals.h"
#include "platform/shared/IcuPercentFormatter.h"
#include "platform/shared/PosixDynamicLibraries.h"
#include "platform/shared/ThreadSerialQueue.h"

#include <memory>

namespace lumeno::platform {

// The event loop and the process: main queue, timers, serial queues, dynamic
// loading, percent texts, the bundle, the application and its termination
// signals, and the log (Qt's messages included). Build it on the main thread once the QApplication
// exists.
class DesktopFacilities {
public:
    // `instance` answers who else runs Lumeno and delivers reopen requests;
    // null without a session bus. It must outlive these facilities.
    DesktopFacilities(std::unique_ptr<LogSink> logSink, std::string bundleIdentifier, SingleInstance* instance);
    ~DesktopFacilities();
    DesktopFacilities(const DesktopFacilities&) = delete;
    DesktopFacilities& operator=(const DesktopFacilities&) = delete;

    std::unique_ptr<LogSink> logSink;
    Logger log;
    // Qt's own messages go to the same log for as long as it is there.
    QtMessageLog qtMessages;
    QtMainQueue mainQueue;
    ThreadDispatch dispatch;
    QtTimers timers;
    PosixDynamicLibraries dynamicLibraries;
    IcuPercentFormatter percentFormatter;
    LinuxBundle bundle;
    LinuxProcesses processes;
    QtApplication application;

private:
    // The session bus came back and the instance claimed its name again.
    void reclaimed(SingleInstance::Claim claim);

    SingleInstance* instance;
    std::unique_ptr<TerminationSignals> terminationSignals;
};

} // namespace lumeno::platform
