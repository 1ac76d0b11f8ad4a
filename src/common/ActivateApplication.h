#pragma once

#include "platform/Application.h"

namespace lumeno {

// Brings Lumeno to the front before it shows a panel, an alert or a window.
void activateApplication(platform::Application& application);

} // namespace lumeno
