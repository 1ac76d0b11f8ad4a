/*
 * Splits a command line into words and converts words into numbers and durations. splitCommand is
 * the entry point for a line, and the parse functions then take single words. The number parsers
 * accept a word only if all of it is used, and return nullopt instead of a partial or clamped
 * value.
 */
#include "simulator/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumeno::simulator {

namespace {

// The carriage return counts as a space, so lines ending in CR LF split the same way as others.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted word starting after its opening quote; `i` ends up after
// the closing quote.
std::variant<std::string, SyntaxError> readQuoted(std::string_view line, std::size_t& i)
{
    std::string word;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
            // Refuses text glued to the closing quote, such as "a"b, instead of silently making
            // two words of it.
            if (i < line.size() && !isSpace(line[i])) {
                return SyntaxError{"a quoted word must be followed by a space"};
            }
            return word;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape, so the word counts as
            // unterminated.
            if (i == line.size()) {
                break;
            }
            const char escaped = line[i++];
            // Only \n has a special meaning. Any other escaped character stands for itself, which
            // is how a quote or a backslash gets into a word.
            word += escaped == 'n' ? '\n' : escaped;
            continue;
        }
        word += c;
    }
    return SyntaxError{"unterminated quoted word"};
}

template <typename Number>
std::optional<Number> parseWhole(std::string_view word, int base)
{
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // from_chars stops at the first character that does not fit, so the end must be compared too:
    // "12x" would otherwise read as 12. Values too large for Number come back as an error.
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Nullopt means a blank line or a comment, which is not an error. A `#` starts a comment only as
// the first character after leading spaces; later it is ordinary text.
std::optional<std::variant<Words, SyntaxError>> splitCommand(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i])) {
        ++i;
    }
    if (i == line.size() || line[i] == '#') {
        return std::nullopt;
    }
    Words words;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            ++i;
            auto quoted = readQuoted(line, i);
            if (auto* error = std::get_if<SyntaxError>(&quoted)) {
                return *error;
            }
            // An empty pair of quotes still adds a word, an empty one.
            words.push_back(std::move(std::get<std::string>(quoted)));
            continue;
        }
        std::string word;
        while (i < line.size() && !isSpace(line[i])) {
            if (line[i] == '"') {
                return SyntaxError{"a quote may only open a word"};
            }
            word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view word)
{
    // A bare "0x" is too short for this branch and fails as a decimal. Leading zeros do not mean
    // octal: "010" is 10.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        return parseWhole<std::uint64_t>(word.substr(2), 16);
    }
    return parseWhole<std::uint64_t>(word, 10);
}

std::optional<std::int64_t> parseSigned(std::string_view word)
{
    // Negative words are parsed as signed directly, so the lowest 64-bit value is reachable. They
    // are decimal only: "-0x10" stops at the x and is refused.
    if (word.starts_with('-')) {
        return parseWhole<std::int64_t>(word, 10);
    }
    const std::optional<std::uint64_t> value = parseUnsigned(word);
    if (!value || *value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

std::optional<double> parseNumber(std::string_view word)
{
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts "inf" and "nan", which the finiteness test turns away.
    if (word.empty() || error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Works in whole microseconds and never goes through floating point, so decimal fractions stay
// exact. Signs, "5.", ".5" and a second point are all refused.
std::optional<platform::Duration> parseSeconds(std::string_view word)
{
    constexpr std::size_t maxPlaces = 6;
    constexpr std::int64_t microsecondsPerSecond = 1'000'000;
    // Far beyond any scenario, and far from overflowing the clock.
    constexpr std::uint64_t maxWholeSeconds = 1'000'000'000;

    const std::size_t point = word.find('.');
    const std::string_view whole = word.substr(0, point);
    const std::string_view places = point == std::string_view::npos ? std::string_view{} : word.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && places.empty()) || places.size() > maxPlaces) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> seconds = parseWhole<std::uint64_t>(whole, 10);
    if (!seconds || *seconds > maxWholeSeconds) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (!places.empty()) {
        const std::optional<std::uint64_t> digits = parseWhole<std::uint64_t>(places, 10);
        if (!digits) {
            return std::nullopt;
        }
        fraction = static_cast<std::int64_t>(*digits);
        // Scales the digits by the number of places written, which keeps leading zeros
        // significant: "4" becomes 400000, while "05" parses as 5 and becomes 50000.
        for (std::size_t i = places.size(); i < maxPlaces; ++i) {
            fraction *= 10;
        }
    }
    return platform::Duration(static_cast<std::int64_t>(*seconds) * microsecondsPerSecond + fraction);
}

} // namespace lumeno::simulator
