#include "displayservices/AttributeError.h"

namespace lumeno::displayservices {

namespace {

// Enough of a bad value to recognise it, safe to put into a log line.
std::string quoted(std::string_view text)
{
    constexpr std::size_t shown = 16;
    std::string result = "\"";
    for (const char c : text.substr(0, shown)) {
        result += (c >= ' ' && c <= '~') ? c : '?';
    }
    result += text.size() > shown ? "\u2026\"" : "\"";
    return result;
}

} // namespace

std::string AttributeError::describe(std::string_view name) const
{
    const std::string attribute(name);
    switch (kind) {
    case Kind::unreadable:
        break;
    case Kind::empty:
        return attribute + " is empty";
    case Kind::notANumber:
        return attribute + " is not a number: " + quoted(content);
    }
    return "no readable " + attribute;
}

} // namespace lumeno::displayservices
