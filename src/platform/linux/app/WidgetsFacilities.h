#pragma once

#include "platform/linux/app/FacilityContext.h"
#include "platform/sim/SimAboutPanel.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimWidgets.h"

namespace lumeno::platform {

// The setup window, alerts and the About panel.
class WidgetsFacilities {
public:
    explicit WidgetsFacilities(const FacilityContext&) {}

    // Stand-ins until the widgets area (Qt Widgets) lands: windows exist
    // only in memory. They measure text with their own simulated metrics.
    sim::SimFonts fonts;
    sim::SimWidgets widgets{fonts};
    sim::SimAlerts alerts;
    sim::SimAboutPanel aboutPanel;
};

} // namespace lumeno::platform
