#pragma once

#include "platform/linux/desktop/ApplicationActions.h"

namespace lumeno::platform {

namespace handover {
class DesktopKeysAssistance;
}

// The "give-back-keys" action of the running Lumeno, which `lumeno keys
// give-back` asks for while one runs. The running Lumeno holds its
// preferences in memory and writes them out whole at every change, so only
// it can forget what a hand-over kept: cleared behind its back, the record
// would come back with its next save. Only the person's own user may ask,
// since it changes their desktop's settings.
class GiveBackKeysAction {
public:
    static constexpr const char* name = "give-back-keys";

    // Adds the action to the table; `assistance` must outlive it.
    static void install(ApplicationActions& actions, handover::DesktopKeysAssistance& assistance);
};

} // namespace lumeno::platform
