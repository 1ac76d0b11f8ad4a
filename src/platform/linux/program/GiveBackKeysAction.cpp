/*
 * Registers an action that ignores its parameters, runs putBack() on the assistance it was given
 * and answers with an empty outcome or a failure text.
 */
#include "platform/linux/program/GiveBackKeysAction.h"

#include "platform/linux/handover/DesktopKeysAssistance.h"

namespace lumeno::platform {

void GiveBackKeysAction::install(ApplicationActions& actions, handover::DesktopKeysAssistance& assistance)
{
    actions.add(
        name,
        [&assistance](const QVariantList&) -> ApplicationActions::Outcome {
            if (assistance.putBack()) {
                return {};
            }
            // A partial success also ends here, since putBack() answers with one bool.
            return Failure("some brightness-key settings could not be put back (is the desktop's settings service "
                   "running?); Lumeno keeps the rest, run this again in the desktop session.");
        },
        ApplicationActions::Callers::sameUser);
}

} // namespace lumeno::platform
