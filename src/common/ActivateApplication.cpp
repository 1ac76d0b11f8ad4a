#include "common/ActivateApplication.h"

namespace lumeno {

void activateApplication(platform::Application& application)
{
    // Systems before 14 only know the variant that takes the flag.
    constexpr int firstWithPlainActivate = 14;
    if (application.osMajorVersion() >= firstWithPlainActivate) {
        application.activate();
    } else {
        application.activateIgnoringOtherApps(true);
    }
}

} // namespace lumeno
