#pragma once

#include <chrono>

namespace lumeno::platform {

// Every delay in the program is a whole number of microseconds, so that the
// simulated clock adds them exactly (0.4 s + 1 s + 2 s + 3 s is 6.4 s, not
// a floating-point neighbour of it).
using Duration = std::chrono::microseconds;

} // namespace lumeno::platform
