#pragma once

#include "platform/Accessibility.h"
#include "platform/EventTaps.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/linux/app/FacilityContext.h"
#include "platform/linux/portal/GlobalShortcutsClient.h"
#include "platform/linux/portal/KeyRepeatSettings.h"
#include "platform/linux/portal/PortalEventTaps.h"
#include "platform/linux/x11/SessionEnvironment.h"
#include "platform/linux/x11/XServerLink.h"

#include <memory>

namespace lumeno::platform {

// The brightness keys: on an X11 session the key grab and the trust it
// stands on; on a Wayland session the desktop portal's global shortcuts, the
// person's approval of them as the trust, and the texts that go with them.
// Everywhere the "step" action, through which `lumeno step` reaches the
// coordinator where neither works (a window manager's own bindings).
class KeysFacilities {
public:
    // `texts` is the catalog the Wayland texts are drawn from; `defaults`
    // remembers whether the person approved the shortcuts.
    KeysFacilities(const FacilityContext& context, Localization& texts, UserDefaults& defaults);
    ~KeysFacilities();
    KeysFacilities(const KeysFacilities&) = delete;
    KeysFacilities& operator=(const KeysFacilities&) = delete;

    SessionEnvironment session;

    EventTaps& eventTaps() { return portalTaps ? static_cast<EventTaps&>(*portalTaps) : *x11Taps; }
    Accessibility& accessibility() { return *trust; }
    // The catalog's texts, or on Wayland the texts that follow the portal.
    Localization& localization() { return waylandTexts ? *waylandTexts : texts; }

private:
    Localization& texts;
    std::unique_ptr<portal::GlobalShortcutsClient> shortcuts; // Wayland only
    std::unique_ptr<portal::KeyRepeatSettings> repeatSettings;
    std::unique_ptr<portal::PortalEventTaps> portalTaps;
    // X11 only: shared by the trust answer and the taps' retries, and so
    // declared before both.
    std::unique_ptr<XServerLink> xServer;
    std::unique_ptr<EventTaps> x11Taps;
    std::unique_ptr<Accessibility> trust;
    std::unique_ptr<Localization> waylandTexts;

    SingleInstance* instance;
};

} // namespace lumeno::platform
