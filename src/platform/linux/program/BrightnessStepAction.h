#pragma once

#include "platform/Application.h"
#include "platform/linux/desktop/ApplicationActions.h"

namespace lumeno::platform {

class QtApplication;

// The "step" action of the running Lumeno: `lumeno step up|down` asks for
// one brightness step over the session bus, and the coordinator takes it as
// it takes a key press. The answer comes once the step's write is over and
// says whether a display took it; the loop runs on meanwhile.
class BrightnessStepAction {
public:
    static constexpr const char* name = "step";

    // Adds the action to the table; `application` must outlive it.
    static void install(ApplicationActions& actions, QtApplication& application);

    static void perform(QtApplication& application, const QVariantList& parameter,
                        ApplicationActions::Answer answer);
};

} // namespace lumeno::platform
