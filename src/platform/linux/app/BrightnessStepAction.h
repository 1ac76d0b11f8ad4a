#pragma once

#include "platform/Application.h"
#include "platform/linux/desktop/ApplicationActions.h"

namespace lumeno::platform {

class QtApplication;

// The "step" action of the running Lumeno: `lumeno step up|down` asks for
// one brightness step over the session bus, and the coordinator takes it as
// it takes a key press. The answer comes at once; nothing waits for the
// displays.
class BrightnessStepAction {
public:
    static constexpr const char* name = "step";

    // Adds the action to the table; `application` must outlive it.
    static void install(ApplicationActions& actions, QtApplication& application);

    static ApplicationActions::Failure perform(QtApplication& application, const QVariantList& parameter);
};

} // namespace lumeno::platform
