/*
 * Reads Desktop Entry text into an ordered list of groups, each an ordered list of keys and
 * values, and writes it back. parse() checks the encoding, then goes line by line and stores
 * entries through the same setRawValue() that callers use, so a repeated group or key is merged
 * rather than kept twice. Values stay in their escaped form in memory; string(), localeString()
 * and stringList() unescape on reading, and setString() escapes on writing. Lookups are linear
 * searches by exact name, and a missing group or key gives an empty result, not an error.
 */
#include "platform/linux/texts/DesktopEntry.h"

#include <algorithm>
#include <array>

namespace lumeno::platform {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Desktop files are UTF-8 by definition; anything else is not one of them
// (a binary file, or a file in another encoding we would mangle on rewrite).
bool isValidUtf8(std::string_view text)
{
    // Each round decodes one character: the lead byte gives the length and the top bits of the
    // code point, and every following byte adds six more.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) where a character should start, or a byte from
            // 0xF8 up, which no UTF-8 character begins with.
            return false;
        }
        // Must come before the loop below, which reads up to length - 1 bytes past the lead.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by length; the first two places are only filler. It rejects characters written
        // longer than needed: C0 AF decodes to 0x2F, which is below 0x80 and so belongs in one
        // byte. Surrogates and values above 0x10FFFF are not characters either.
        constexpr std::array<char32_t, 5> smallestForLength{0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallestForLength[length] || codePoint > 0x10FFFF
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool isValidGroupName(std::string_view name)
{
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        // The cast keeps the bytes of non-ASCII names out of the control range, since a plain char
        // may be signed and they would then compare as negative. Brackets and control characters
        // are refused because they would not survive as one header line.
        return c == '[' || c == ']' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F;
    });
}

} // namespace

// Key names are ASCII letters, digits and '-' by the format; '_' and '.' are
// accepted as well because real files use them. A localised key carries its
// locale in brackets at the end.
bool DesktopEntry::isValidKey(std::string_view key)
{
    if (key.empty()) {
        return false;
    }
    std::string_view base = key;
    if (const std::size_t open = key.find('['); open != std::string_view::npos) {
        // The bracket must close at the very end and hold something. In "Name[]" open is 4 and the
        // size 6, so 4 + 2 >= 6 refuses it, while "Name[d]" has size 7 and leaves a locale of one
        // character.
        if (key.back() != ']' || open + 2 >= key.size()) {
            return false;
        }
        const std::string_view locale = key.substr(open + 1, key.size() - open - 2);
        if (locale.find_first_of("[] \t") != std::string_view::npos) {
            return false;
        }
        base = key.substr(0, open);
    }
    return !base.empty() && std::all_of(base.begin(), base.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
               || c == '.';
    });
}

namespace {

// The locale's variants in the order the format prefers them:
// lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
std::vector<std::string> localeCandidates(std::string_view locale)
{
    // Parts are cut off from the back: "de_DE.UTF-8@euro" first loses the modifier "euro", then
    // the encoding, which is discarded, then the country "DE". The candidates are then de_DE@euro,
    // de_DE, de@euro and de.
    std::string_view modifier;
    if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const std::size_t dot = locale.find('.'); dot != std::string_view::npos) {
        locale = locale.substr(0, dot);
    }
    std::string_view country;
    if (const std::size_t underscore = locale.find('_'); underscore != std::string_view::npos) {
        country = locale.substr(underscore + 1);
        locale = locale.substr(0, underscore);
    }
    const std::string lang(locale);
    // These locales have no translations of their own, so localeString() goes straight to the
    // unlocalised key.
    if (lang.empty() || lang == "C" || lang == "POSIX") {
        return {};
    }
    std::vector<std::string> candidates;
    if (!country.empty() && !modifier.empty()) {
        candidates.push_back(lang + '_' + std::string(country) + '@' + std::string(modifier));
    }
    if (!country.empty()) {
        candidates.push_back(lang + '_' + std::string(country));
    }
    if (!modifier.empty()) {
        candidates.push_back(lang + '@' + std::string(modifier));
    }
    candidates.push_back(lang);
    return candidates;
}

} // namespace

DesktopEntryParse DesktopEntry::parse(std::string_view text)
{
    if (!isValidUtf8(text)) {
        return {std::nullopt, "not UTF-8 text"};
    }
    DesktopEntry result;
    std::optional<std::string> currentGroup;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // A last line without a newline is still read: end is then npos, which makes substr take
        // everything and the next step empty the text, ending the loop.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Carriage returns ending a line are a foreign line ending, not part
        // of the value: a value that kept one would lose it on the next
        // reading of what serialize() wrote.
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const auto failure = [lineNumber](std::string_view reason) {
            return DesktopEntryParse{std::nullopt, "line " + std::to_string(lineNumber) + ": " + std::string(reason)};
        };
        if (content.front() == '[') {
            // The closing bracket is taken off only when it is there, so a lone "[" gives an empty
            // name here and is refused just below.
            const std::string_view name = content.substr(1, content.size() - 1 - (content.back() == ']' ? 1 : 0));
            if (content.back() != ']' || !isValidGroupName(name)) {
                return failure("malformed group header");
            }
            // Creates the group even if no entry follows, so an empty group survives a rewrite. A
            // header seen before leads back to the first group of that name.
            result.groupForWriting(name);
            currentGroup = std::string(name);
            continue;
        }
        // Only the first '=' separates, so "Exec=a=b" has the value "a=b".
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            return failure("neither a group header nor a key=value entry");
        }
        const std::string_view key = trimmed(content.substr(0, equals));
        if (!isValidKey(key)) {
            return failure("malformed key");
        }
        if (!currentGroup) {
            return failure("entry before the first group header");
        }
        // Leading blanks of the value are layout; trailing ones are kept, and
        // escapeString protects both ends so either reading gets them back.
        std::string_view value = line.substr(line.find('=') + 1);
        while (!value.empty() && isBlank(value.front())) {
            value.remove_prefix(1);
        }
        // When a key is repeated within a group, the last value wins but keeps the place of the
        // first.
        result.setRawValue(*currentGroup, key, std::string(value));
    }
    return {std::move(result), {}};
}

const DesktopEntry::Group* DesktopEntry::findGroup(std::string_view name) const
{
    auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& group) { return group.name == name; });
    return found == groups.end() ? nullptr : &*found;
}

// The reference points into the vector of groups and is valid only until another group is added.
DesktopEntry::Group& DesktopEntry::groupForWriting(std::string_view name)
{
    auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& group) { return group.name == name; });
    if (found != groups.end()) {
        return *found;
    }
    return groups.emplace_back(Group{std::string(name), {}});
}

bool DesktopEntry::hasGroup(std::string_view group) const
{
    return findGroup(group) != nullptr;
}

std::vector<std::string> DesktopEntry::groupNames() const
{
    std::vector<std::string> names;
    for (const Group& group : groups) {
        names.push_back(group.name);
    }
    return names;
}

// An unknown group gives the same empty list as a group without entries; hasGroup() tells them
// apart.
std::vector<std::string> DesktopEntry::keys(std::string_view group) const
{
    std::vector<std::string> names;
    if (const Group* found = findGroup(group)) {
        for (const Entry& entry : found->entries) {
            names.push_back(entry.key);
        }
    }
    return names;
}

std::optional<std::string> DesktopEntry::rawValue(std::string_view group, std::string_view key) const
{
    const Group* found = findGroup(group);
    if (found == nullptr) {
        return std::nullopt;
    }
    for (const Entry& entry : found->entries) {
        if (entry.key == key) {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntry::string(std::string_view group, std::string_view key) const
{
    std::optional<std::string> raw = rawValue(group, key);
    return raw ? std::optional<std::string>(unescapeString(*raw)) : std::nullopt;
}

std::optional<std::string> DesktopEntry::localeString(std::string_view group, std::string_view key,
                                                      std::string_view locale) const
{
    // The first variant that exists wins, even when its value is empty.
    for (const std::string& candidate : localeCandidates(locale)) {
        if (std::optional<std::string> value = string(group, std::string(key) + '[' + candidate + ']')) {
            return value;
        }
    }
    return string(group, key);
}

std::optional<bool> DesktopEntry::boolean(std::string_view group, std::string_view key) const
{
    // Compared in raw form and case-sensitively, so "True" or "1" gives no value, just as a
    // missing key does. The caller chooses the default.
    const std::optional<std::string> raw = rawValue(group, key);
    if (raw == "true") {
        return true;
    }
    if (raw == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> DesktopEntry::stringList(std::string_view group, std::string_view key) const
{
    const std::optional<std::string> raw = rawValue(group, key);
    if (!raw) {
        return std::nullopt;
    }
    std::vector<std::string> items;
    std::string item;
    // Splitting has to come before unescaping, or an escaped semicolon could not be told from a
    // separator. For the raw value a\;b;c the items are "a;b" and "c". An escaped pair is consumed
    // as a whole, so in a\\;b the second backslash does not protect the semicolon, and the items
    // are "a\" and "b".
    for (std::size_t i = 0; i < raw->size(); ++i) {
        const char c = (*raw)[i];
        if (c == '\\' && i + 1 < raw->size()) {
            // "\;" is a semicolon inside the item; other escapes are the
            // string escapes, resolved per item below.
            if ((*raw)[i + 1] != ';') {
                item += c;
            }
            item += (*raw)[++i];
        } else if (c == ';') {
            items.push_back(unescapeString(item));
            item.clear();
        } else {
            item += c;
        }
    }
    // The format ends a list with ';', so nothing after the last one is not an item: "a;" holds
    // one. An empty item between two semicolons is kept, and an empty value gives an empty list
    // rather than nullopt.
    if (!item.empty()) {
        items.push_back(unescapeString(item));
    }
    return items;
}

// Stores group, key and value unchecked. The caller must pass a key that isValidKey() accepts and
// a value already escaped, because a raw line break would start a new line in the file.
void DesktopEntry::setRawValue(std::string_view group, std::string_view key, std::string value)
{
    Group& target = groupForWriting(group);
    for (Entry& entry : target.entries) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    target.entries.push_back({std::string(key), std::move(value)});
}

void DesktopEntry::setString(std::string_view group, std::string_view key, std::string_view value)
{
    setRawValue(group, key, escapeString(value));
}

void DesktopEntry::setBoolean(std::string_view group, std::string_view key, bool value)
{
    setRawValue(group, key, value ? "true" : "false");
}

// The group itself stays, even without entries. Removing something that is not there changes
// nothing.
void DesktopEntry::remove(std::string_view group, std::string_view key)
{
    for (Group& target : groups) {
        if (target.name == group) {
            std::erase_if(target.entries, [&](const Entry& entry) { return entry.key == key; });
        }
    }
}

std::string DesktopEntry::serialize() const
{
    // Comments and the blanks around '=' are not stored by parse(), so they are absent from the
    // output. One blank line separates the groups.
    std::string text;
    for (const Group& group : groups) {
        if (!text.empty()) {
            text += '\n';
        }
        text += '[' + group.name + "]\n";
        for (const Entry& entry : group.entries) {
            text += entry.key + '=' + entry.value + '\n';
        }
    }
    return text;
}

std::string DesktopEntry::escapeString(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        // Only the outer spaces need protection, as parse() strips blanks at the start of a value:
        // " a b " becomes "\sa b\s". Tabs are escaped wherever they stand.
        case ' ': escaped += (i == 0 || i + 1 == value.size()) ? "\\s" : " "; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string DesktopEntry::unescapeString(std::string_view value)
{
    std::string plain;
    plain.reserve(value.size());
    // A single pass from left to right, so the result of one escape is never read as the start of
    // another: two backslashes followed by 'n' give a backslash and an 'n', not a line break.
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's': plain += ' '; break;
        case 'n': plain += '\n'; break;
        case 't': plain += '\t'; break;
        case 'r': plain += '\r'; break;
        case '\\': plain += '\\'; break;
        // Not an escape of the format: kept as written.
        default: plain += value.substr(i, 2);
        }
        // Steps over the escape's second character; the loop's own increment steps over the first.
        ++i;
    }
    return plain;
}

} // namespace lumeno::platform
