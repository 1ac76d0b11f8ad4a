/*
 * Turns single values into the text the simulator prints, with no state kept between calls.
 */
#include "simulator/Formats.h"

#include <cmath>
#include <cstdio>

namespace lumeno::simulator {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '"':
            out += "\\\"";
            break;
        // Escaping the backslash itself keeps a real line break distinct from a backslash followed
        // by the letter n.
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string measure(double value)
{
    // 24.0 equals its floor and prints as 24, while 22.5 goes on to %g, which drops trailing zeros
    // and keeps six significant digits.
    if (value == std::floor(value)) {
        return fixed(value, 0);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string seconds(platform::Duration time)
{
    constexpr long long microsecondsPerMillisecond = 1000;
    constexpr long long millisecondsPerSecond = 1000;
    // Rounded in whole numbers, so that no floating-point neighbour shows.
    const long long milliseconds = (time.count() + microsecondsPerMillisecond / 2) / microsecondsPerMillisecond;
    char buffer[64];
    // 1234567 microseconds become 1235 milliseconds and print as 1.235; %03lld keeps the leading
    // zeros, so 5 milliseconds print as 0.005.
    std::snprintf(buffer, sizeof buffer, "%lld.%03lld", milliseconds / millisecondsPerSecond,
                  milliseconds % millisecondsPerSecond);
    return buffer;
}

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

} // namespace lumeno::simulator
