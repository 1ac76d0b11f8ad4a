#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimAboutPanel.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBundle.h"
#include "platform/sim/SimDisplayServicesLibrary.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimDynamicLibraries.h"
#include "platform/sim/SimEventTaps.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimImages.h"
#include "platform/sim/SimLevelIndicator.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimMenu.h"
#include "platform/sim/SimPercentFormatter.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimTimers.h"
#include "platform/sim/SimUpdateFramework.h"
#include "platform/sim/SimUserDefaults.h"
#include "platform/sim/SimWidgets.h"
#include "platform/sim/SimWorkspace.h"

namespace lumeno::sim {

// The whole simulated world in one object: every facility, reachable both
// as the program sees it (platform()) and as a test drives it (the fields).
// The display-services library is installed at the path the program loads.
class SimPlatform {
public:
    SimPlatform();
    // Drops the work still pending first: it may hold program objects that
    // reach into the facilities below.
    ~SimPlatform();
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    platform::Platform platform();

    SimScheduler scheduler;
    SimMainQueue mainQueue{scheduler};
    SimDispatch dispatch{scheduler};
    SimTimers timers{scheduler};
    SimDynamicLibraries dynamicLibraries;
    SimDisplays displays;
    SimDisplayServicesLibrary displayServicesLibrary;
    SimLog log;
    SimLocalization localization;
    SimBundle bundle;
    SimApplication application;
    SimProcesses processes;
    SimWorkspace workspace;
    SimUserDefaults userDefaults;
    SimFonts fonts;
    SimAccessibility accessibility{true};
    SimEventTaps eventTaps{accessibility};
    SimStatusBar statusBar;
    SimMenus menus;
    SimImages images;
    SimPercentFormatter percentFormatter;
    SimLevelIndicator levelIndicator;
    SimAlerts alerts;
    SimAboutPanel aboutPanel;
    SimLoginItems loginItems;
    SimUpdateFramework updateFramework;
    SimWidgets widgets{fonts};
};

} // namespace lumeno::sim
