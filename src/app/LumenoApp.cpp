/*
 * Runs the event loop around a coordinator living on the stack, attached before the loop starts
 * and detached before it is destroyed.
 */
#include "app/LumenoApp.h"

#include "app/AppDelegate.h"
#include "platform/Application.h"

namespace lumeno {

int runLumeno(platform::Platform& platform)
{
    platform::Application& application = platform.application;
    AppDelegate delegate(platform);
    application.setDelegate(&delegate);
    application.setActivationPolicy(platform::ActivationPolicy::accessory);
    application.run();
    application.setDelegate(nullptr);
    return 0;
}

} // namespace lumeno
