#pragma once

#include "platform/Accessibility.h"
#include "platform/EventTaps.h"
#include "platform/Localization.h"
#include "platform/KeysAssistance.h"
#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/handover/DesktopKeysAssistance.h"
#include "platform/linux/handover/KeysHolder.h"
#include "platform/linux/handover/StepBinding.h"
#include "platform/linux/portal/GlobalShortcutsClient.h"
#include "platform/linux/portal/KeyRepeatSettings.h"
#include "platform/linux/portal/PortalEventTaps.h"
#include "platform/linux/x11/SessionEnvironment.h"
#include "platform/linux/x11/XServerLink.h"

#include <memory>

namespace lumeno::platform {

class Alerts;
class KeyFileUserDefaults;
class Workspace;

// The brightness keys: on an X11 session the key grab and the trust it
// stands on; on a Wayland session the desktop portal's global shortcuts, the
// person's approval of them as the trust, and the texts that go with them.
// Everywhere the "step" action, through which `lumeno step` reaches the
// coordinator where neither works (a window manager's own bindings); on a
// Wayland session the first step request also stands for those bindings.
// And the desktop's side of the keys in the setup window.
class KeysFacilities {
public:
    // `texts` is the catalog the Wayland texts are drawn from; `defaults`
    // remembers whether the person approved the shortcuts, whether the
    // compositor's bindings run Lumeno, and what a hand-over changed.
    // `workspace` is the desktop's; on X11 the settings it opens for the
    // keys follow the component that holds them.
    KeysFacilities(const FacilityContext& context, Localization& texts, KeyFileUserDefaults& defaults,
                   Alerts& alerts, Workspace& workspace);
    ~KeysFacilities();
    KeysFacilities(const KeysFacilities&) = delete;
    KeysFacilities& operator=(const KeysFacilities&) = delete;

    SessionEnvironment session;

    EventTaps& eventTaps()
    {
        if (stepTaps) {
            return *stepTaps;
        }
        return portalTaps ? static_cast<EventTaps&>(*portalTaps) : *x11Taps;
    }
    Accessibility& accessibility() { return stepTrust ? *stepTrust : *trust; }
    // The catalog's texts, or on Wayland the texts that follow the portal.
    Localization& localization()
    {
        if (holderTexts) {
            return *holderTexts;
        }
        return noPortalTexts ? *noPortalTexts : texts;
    }
    Workspace& workspace() { return holderWorkspace ? *holderWorkspace : desktopWorkspace; }
    KeysAssistance& assistance() { return *desktopAssistance; }

private:
    // A Wayland session whose compositor offers no global shortcuts.
    bool lacksPortal() const;

    Localization& texts;
    Workspace& desktopWorkspace;
    std::unique_ptr<handover::KeysHolderFinder> holders; // X11 only
    std::unique_ptr<Localization> holderTexts;
    std::unique_ptr<Workspace> holderWorkspace;
    std::unique_ptr<portal::GlobalShortcutsClient> shortcuts; // Wayland only
    std::unique_ptr<portal::KeyRepeatSettings> repeatSettings;
    std::unique_ptr<portal::PortalEventTaps> portalTaps;
    // X11 only: shared by the trust answer and the taps' retries, and so
    // declared before both.
    std::unique_ptr<XServerLink> xServer;
    std::unique_ptr<EventTaps> x11Taps;
    std::unique_ptr<Accessibility> trust;
    std::unique_ptr<Localization> waylandTexts;
    std::unique_ptr<handover::StepBinding> stepBinding; // Wayland only
    std::unique_ptr<EventTaps> stepTaps;
    std::unique_ptr<Accessibility> stepTrust;
    std::unique_ptr<Localization> noPortalTexts;
    std::unique_ptr<handover::DesktopKeysAssistance> desktopAssistance;

    SingleInstance* instance;
};

} // namespace lumeno::platform
