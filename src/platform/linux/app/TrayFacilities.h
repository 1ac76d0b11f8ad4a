#pragma once

#include "platform/linux/app/FacilityContext.h"
#include "platform/sim/SimImages.h"
#include "platform/sim/SimMenu.h"
#include "platform/sim/SimStatusBar.h"

namespace lumeno::platform {

// The status item in the tray, its menu and its icons.
class TrayFacilities {
public:
    explicit TrayFacilities(const FacilityContext&) {}

    // Stand-ins until the tray area (StatusNotifierItem, dbusmenu) lands:
    // nothing shows in the tray yet.
    sim::SimStatusBar statusBar;
    sim::SimMenus menus;
    sim::SimImages images;
};

} // namespace lumeno::platform
