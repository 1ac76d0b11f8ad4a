#pragma once

#include "platform/linux/app/FacilityContext.h"
#include "platform/sim/SimUpdateFramework.h"

namespace lumeno::platform {

// The update check.
class UpdatesFacilities {
public:
    explicit UpdatesFacilities(const FacilityContext&) {}

    // Stand-in until the updates area lands: a check finds nothing.
    sim::SimUpdateFramework updateFramework;
};

} // namespace lumeno::platform
