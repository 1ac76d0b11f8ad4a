#pragma once

#include <string>

namespace lumeno::platform {

// The suffix of a file renamed aside because Lumeno could not use it:
// "broken-" and the local time, e.g. "broken-20250314-093012", so several
// of them sort by age and tell the person when it happened.
std::string asideSuffix();

} // namespace lumeno::platform
