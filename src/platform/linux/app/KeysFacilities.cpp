/*
 * Reads the session environment, builds the key facilities on it and offers the step action while
 * they exist. The destructor takes the action out again, so the instance must outlive this object.
 */
#include "platform/linux/app/KeysFacilities.h"

#include "platform/BuildSettings.h"
#include "platform/linux/app/BrightnessStepAction.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/desktop/SingleInstance.h"

namespace lumeno::platform {

KeysFacilities::KeysFacilities(const FacilityContext& context)
    : session(SessionEnvironment::fromProcess()), accessibility(session),
      eventTaps(session.display, Logger(*context.desktop.logSink, build::bundleIdentifier, "x11")),
      instance(context.instance)
{
    // Without an instance there is no action table to add to.
    if (instance) {
        BrightnessStepAction::install(instance->actions(), context.desktop.application);
    }
}

KeysFacilities::~KeysFacilities()
{
    // The action refers to the application, which goes with the desktop area.
    if (instance) {
        instance->actions().remove(BrightnessStepAction::name);
    }
}

} // namespace lumeno::platform
