#pragma once

#include <functional>
#include <string>

namespace lumeno::platform {
class KeyFileUserDefaults;
struct SessionEnvironment;
} // namespace lumeno::platform

namespace lumeno::platform::handover {

// Where no program may have the keys (a Wayland compositor without the
// global-shortcuts portal), the compositor's own bindings run `lumeno step`.
// Lumeno cannot see such a binding; the first step request that arrives
// shows it is there, and from then on the keys count as Lumeno's on this
// kind of session: remembered in the preferences for later logins, and
// forgotten when Lumeno runs on another kind of session, whose bindings are
// not known.
class StepBinding {
public:
    // `compositorBinds` tells whether the session is one where only the
    // compositor's bindings can run Lumeno (no global-shortcuts portal);
    // elsewhere a `lumeno step` typed by hand proves nothing about the keys.
    StepBinding(KeyFileUserDefaults& preferences, std::string sessionKind, std::function<bool()> compositorBinds);

    // The session's kind as far as key bindings go: its display server and
    // desktop ("wayland:sway").
    static std::string sessionKindOf(const SessionEnvironment& session);

    void noteStepRequest();
    bool isInUse() const { return remembered && compositorBinds(); }

    static constexpr const char* preferenceKey = "stepBindingSession";

private:
    KeyFileUserDefaults& preferences;
    std::string sessionKind;
    std::function<bool()> compositorBinds;
    bool remembered = false;
};

} // namespace lumeno::platform::handover
