#pragma once

#include "platform/linux/app/FacilityContext.h"
#include "platform/linux/x11/SessionEnvironment.h"
#include "platform/linux/x11/X11Accessibility.h"
#include "platform/linux/x11/X11EventTaps.h"

namespace lumeno::platform {

// The brightness keys: the X11 key grab and the trust it stands on, and the
// "step" action through which `lumeno step` reaches the coordinator where
// no grab can (a Wayland session, a window manager's own bindings).
class KeysFacilities {
public:
    explicit KeysFacilities(const FacilityContext& context);
    ~KeysFacilities();
    KeysFacilities(const KeysFacilities&) = delete;
    KeysFacilities& operator=(const KeysFacilities&) = delete;

    SessionEnvironment session;
    X11Accessibility accessibility;
    X11EventTaps eventTaps;

private:
    SingleInstance* instance;
};

} // namespace lumeno::platform
