#pragma once

#include "platform/Time.h"

#include <string>
#include <string_view>

namespace lumeno::simulator {

// How lumeno-sim prints values; the formats are part of its public interface.

// A text in double quotes, with \n, \" and \\ escaped.
std::string quoted(std::string_view text);
// A number with exactly `decimals` places, e.g. a brightness as 0.4625.
std::string fixed(double value, int decimals);
// A size or length: whole numbers without places, others as short as exact.
std::string measure(double value);
// Virtual time in seconds with three places, e.g. 12.400.
std::string seconds(platform::Duration time);
std::string boolean(bool value);

} // namespace lumeno::simulator
