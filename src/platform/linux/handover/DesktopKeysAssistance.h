#pragma once

#include "platform/KeysAssistance.h"
#include "platform/Logging.h"
#include "platform/linux/handover/KeysHolder.h"
#include "platform/linux/x11/SessionEnvironment.h"

#include <functional>
#include <string>

namespace lumeno::platform {
class Alerts;
class KeyFileUserDefaults;
class Localization;
} // namespace lumeno::platform

namespace lumeno::platform::handover {

// The desktop's side of the brightness keys, in the setup window's key
// section: on sway the exact lines that bind the keys to `lumeno step`, with
// a button that copies them; where the desktop keeps the keys through a
// documented setting, the offer to take them over (after a confirmation
// that names every change and how to undo it) and, once taken, to give them
// back.
class DesktopKeysAssistance final : public KeysAssistance {
public:
    struct Setup {
        SessionEnvironment session;
        // The running launcher, as the desktop is to run it.
        std::string launcherPath;
        // Whether the session lacks the global-shortcuts portal, so that only
        // the desktop's own bindings can run Lumeno. Asked when needed: the
        // portal answers after launch.
        std::function<bool()> lacksGlobalShortcuts;
        // On X11, the desktop component holding the keys, if one runs: its
        // hand-over is offered whatever the session calls itself.
        std::function<std::optional<KeysHolder>()> holder = [] { return std::nullopt; };
    };

    DesktopKeysAssistance(Setup setup, const Localization& texts, Alerts& alerts, KeyFileUserDefaults& preferences,
                          Logger logger);

    Offer offer(bool keysReachProgram) override;

    // The binding lines for the running compositor; empty where Lumeno does
    // not know its syntax.
    std::string bindingLines() const;

    void copyBindingLines() const;
    void handOver();
    // The setup window's button: putBack, and an alert when it failed.
    void giveBack();
    // Puts back what a hand-over changed and forgets what it kept; false
    // when a setting could not be put back (what is left stays kept).
    bool putBack();

private:
    std::string localized(std::string_view english) const;
    std::string stepCommand() const;
    // The desktop whose hand-over applies, as XDG_CURRENT_DESKTOP names it.
    std::string handingDesktop() const;
    void tell(std::string_view message, std::string_view detail);

    Setup setup;
    const Localization& texts;
    Alerts& alerts;
    KeyFileUserDefaults& preferences;
    Logger logger;
};

// `path` as one word for a shell (and for GNOME's and sway's command lines,
// which split like one): as it is when it needs no quoting.
std::string shellQuoted(const std::string& path);

} // namespace lumeno::platform::handover
