/*
 * Matches the word exactly, case included: "up" gives a request, while "Up" or an empty word gives
 * nullopt.
 */
#include "platform/linux/program/StepDirection.h"

namespace lumeno::platform {

std::optional<BrightnessStepRequest> parseStepDirection(std::string_view word)
{
    if (word == "up") {
        return BrightnessStepRequest::up;
    }
    if (word == "down") {
        return BrightnessStepRequest::down;
    }
    return std::nullopt;
}

} // namespace lumeno::platform
