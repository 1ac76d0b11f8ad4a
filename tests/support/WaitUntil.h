#pragma once

#include <chrono>
#include <functional>

namespace lumeno::testing {

// Runs the Qt event loop until `condition` holds or `deadline` has passed;
// answers whether it held. Desktop tests wait on what they expect, never for
// a fixed time.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

} // namespace lumeno::testing
