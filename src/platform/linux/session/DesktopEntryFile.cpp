/*
 * Reads the [Desktop Entry] group of a file into a map of keys to raw text, and decodes a value
 * only when it is asked for. load reads the whole file and hands it to parse, which fills the map;
 * the accessors then only look things up in it. The escapes stay in the map because a plain string
 * and a list treat "\;" differently.
 */
#include "platform/linux/session/DesktopEntryFile.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace lumeno::platform {

namespace {

// '\r' is dropped at the end only, so that "Name=X\r" from a file with CRLF line ends reads as
// "Name=X".
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// One pass from left to right, so a backslash that was just produced is not read again: two
// backslashes and an n give a backslash and an n, not a line break. A single backslash at the very
// end is kept.
std::string unescaped(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        switch (const char next = raw[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: // not a string escape (e.g. "\;" in a list): kept for the next reader
            out += '\\';
            out += next;
        }
    }
    return out;
}

} // namespace

std::optional<DesktopEntryFile> DesktopEntryFile::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

// The path is only remembered, not opened; everything read here comes from the text.
std::optional<DesktopEntryFile> DesktopEntryFile::parse(std::string_view text, std::filesystem::path file)
{
    DesktopEntryFile entry;
    entry.path = std::move(file);
    bool inMainGroup = false;
    // Stays true once set, while inMainGroup turns false at the next other header. A main group
    // without keys therefore still gives an entry, only an empty one.
    bool sawMainGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // Without another line break end is npos: the line was all that remained, and emptying the
        // text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        // Only the first '=' divides the line: "Exec=env A=b" has the value "env A=b".
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        // The first occurrence counts; localised variants (Name[de]) are not needed here.
        if (key.find('[') == std::string_view::npos) {
            entry.entries.emplace(std::string(key), std::string(trimmed(line.substr(equals + 1))));
        }
    }
    if (!sawMainGroup) {
        return std::nullopt;
    }
    return entry;
}

std::optional<std::string> DesktopEntryFile::value(std::string_view key) const
{
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return std::nullopt;
    }
    std::string text = unescaped(found->second);
    // Only lists need "\;"; a plain string shows it as ';'.
    for (std::size_t at = text.find("\\;"); at != std::string::npos; at = text.find("\\;", at + 1)) {
        // Removes the backslash and leaves the ';' at this position, so the search can go on one
        // further: "a\;b" becomes "a;b".
        text.erase(at, 1);
    }
    return text;
}

bool DesktopEntryFile::boolean(std::string_view key) const
{
    const auto found = entries.find(key);
    // Compared with the raw text, exactly: a missing key, "True" and "1" are all false.
    return found != entries.end() && found->second == "true";
}

std::vector<std::string> DesktopEntryFile::list(std::string_view key) const
{
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return {};
    }
    // The escape "\;" survives this step, which lets the loop tell it from a separator: "a\;b;c;"
    // gives "a;b" and "c".
    const std::string text = unescaped(found->second);
    std::vector<std::string> items;
    std::string item;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ';') {
            item += ';';
            ++i;
        } else if (text[i] == ';') {
            // Pushes empty items too, so "a;;b" has three, and leaves the item empty for the next
            // one.
            items.push_back(std::exchange(item, {}));
        } else {
            item += text[i];
        }
    }
    // A last item without its ';' still counts, while a closing ';' adds no empty item.
    if (!item.empty()) {
        items.push_back(item);
    }
    return items;
}

} // namespace lumeno::platform
