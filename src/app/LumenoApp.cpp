#include "app/LumenoApp.h"

#include "app/AppDelegate.h"
#include "platform/Application.h"

namespace lumeno {

int runLumeno(platform::Platform& platform)
{
    platform::Application& application = platform.application;
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create(platform);
    application.setDelegate(delegate.get());
    application.setActivationPolicy(platform::ActivationPolicy::accessory);
    application.run();
    application.setDelegate(nullptr);
    delegate.reset();
    return 0;
}

} // namespace lumeno
