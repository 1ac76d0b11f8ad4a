#pragma once

#include "platform/Application.h"

#include <optional>
#include <string_view>

namespace lumeno::platform {

// "up" or "down", as `lumeno step` and its bus action spell a brightness step.
std::optional<BrightnessStepRequest> parseStepDirection(std::string_view word);

} // namespace lumeno::platform
