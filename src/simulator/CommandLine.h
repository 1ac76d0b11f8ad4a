#pragma once

#include "platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumeno::simulator {

// The syntax of lumeno-sim's command language: how a line splits into
// words, and how the words that stand for numbers read.

// One command line split into words: spaces separate words, and a word in
// double quotes may hold spaces (with \", \\ and \n inside).
using Words = std::vector<std::string>;

struct SyntaxError {
    std::string reason;
};

// Absent for a line that holds no command (blank, or a # comment).
std::optional<std::variant<Words, SyntaxError>> splitCommand(std::string_view line);

// A decimal or 0x-hexadecimal number without a sign.
std::optional<std::uint64_t> parseUnsigned(std::string_view word);
// The same, with a minus sign allowed before a decimal number.
std::optional<std::int64_t> parseSigned(std::string_view word);
// A finite decimal fraction such as 0.4, 1 or 0.0625.
std::optional<double> parseNumber(std::string_view word);
// Seconds as a decimal with at most six places, read exactly into whole
// microseconds (so 0.4 + 1 + 2 + 3 lands on 6.4 without a rounding error).
std::optional<platform::Duration> parseSeconds(std::string_view word);

} // namespace lumeno::simulator
