#pragma once

#include "platform/Platform.h"

namespace lumeno {

// The entry point: creates the coordinator, makes it the application's
// delegate, keeps Lumeno out of the dock and runs the event loop. Returns
// once the loop has ended.
int runLumeno(platform::Platform& platform);

} // namespace lumeno
