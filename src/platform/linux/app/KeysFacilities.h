#pragma once

#include "platform/linux/app/FacilityContext.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimEventTaps.h"

namespace lumeno::platform {

// The brightness keys: the event tap and the permission it needs.
class KeysFacilities {
public:
    explicit KeysFacilities(const FacilityContext&) {}

    // Stand-ins until the keys area (X11 key grab, portal shortcuts) lands:
    // the tap installs but no key ever reaches it. Trusted, so that Lumeno
    // does not poll a permission that cannot change.
    sim::SimAccessibility accessibility{true};
    sim::SimEventTaps eventTaps{accessibility};
};

} // namespace lumeno::platform
