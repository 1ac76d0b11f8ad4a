/*
 * Accepts only dotted decimal numbers and turns them into a list that the header's operators
 * compare number by number. The text is bounded, trimmed and cut at its dots; one bad part refuses
 * the whole version.
 */
#include "AppcastVersion.h"

namespace lumeno::platform {

namespace {

// Generous for any real version, small enough that a hostile feed cannot
// make a comparison expensive or a number overflow.
constexpr std::size_t maximumParts = 8;
constexpr std::size_t maximumDigits = 9;

bool isSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::uint32_t> parsePart(std::string_view part)
{
    // Empty parts come from texts such as "1..2", ".5" or "3.". Nine digits reach at most
    // 999999999, which fits 32 bits, so the sum below cannot wrap.
    if (part.empty() || part.size() > maximumDigits) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char digit : part) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return value;
}

} // namespace

std::optional<AppcastVersion> AppcastVersion::parse(std::string_view text)
{
    if (text.size() > longestText) {
        return std::nullopt;
    }
    const std::string_view version = trimmed(text);
    std::vector<std::uint32_t> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // Without a further dot, npos goes through as the length and takes the rest: "1.10" gives
        // "1", then "10".
        const auto number = parsePart(version.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!number || numbers.size() == maximumParts) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    // "1.2.0" becomes {1, 2}, while "0.0" keeps one zero, so the list is not empty.
    while (numbers.size() > 1 && numbers.back() == 0) {
        numbers.pop_back();
    }
    return AppcastVersion(std::move(numbers), std::string(version));
}

} // namespace lumeno::platform
