/*
 * Keeps, in memory and in the preferences, whether a step request has shown that the compositor's
 * bindings run Lumeno on this kind of session. The constructor reads the kept kind back; the first
 * request that counts writes it.
 */
#include "platform/linux/handover/StepBinding.h"

#include "platform/linux/texts/KeyFileUserDefaults.h"
#include "platform/linux/x11/SessionEnvironment.h"

namespace lumeno::platform::handover {

StepBinding::StepBinding(KeyFileUserDefaults& preferences, std::string sessionKind,
                         std::function<bool()> compositorBinds)
    : preferences(preferences), sessionKind(std::move(sessionKind)), compositorBinds(std::move(compositorBinds))
{
    const std::optional<std::string> kept = preferences.stringForKey(preferenceKey);
    // The member is meant, as the parameter of that name has been moved from. With "wayland:sway"
    // kept and "x11:XFCE" running, the kept kind is erased.
    remembered = kept == this->sessionKind;
    if (kept && !remembered) {
        preferences.setString(preferenceKey, std::nullopt);
    }
}

std::string StepBinding::sessionKindOf(const SessionEnvironment& session)
{
    const std::string server = session.isWayland() ? "wayland" : session.sessionType.value_or("x11");
    return server + ":" + session.currentDesktop.value_or("");
}

void StepBinding::noteStepRequest()
{
    if (!remembered && compositorBinds()) {
        remembered = true;
        preferences.setString(preferenceKey, sessionKind);
    }
}

} // namespace lumeno::platform::handover
