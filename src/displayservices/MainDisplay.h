#pragma once

#include "displayservices/DrmConnector.h"

#include <span>

namespace lumeno::displayservices {

// The main display among the active ones: the built-in panel when it is
// active, otherwise the first display; 0 when there is none. The one place
// this is decided, so that a desktop's own notion of a primary output can
// be brought in here.
platform::DisplayID chooseMainDisplay(std::span<const DrmConnector> activeConnectors);

} // namespace lumeno::displayservices
