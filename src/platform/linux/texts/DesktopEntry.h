#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

struct DesktopEntryParse;

// The contents of a file in the freedesktop Desktop Entry format (also the
// format of autostart entries and of our own defaults file): named groups of
// `Key=Value` lines, with localised keys such as `Name[de]`. Values are kept
// as written; the typed accessors apply the format's escapes.
class DesktopEntry {
public:
    // Fails on a line that is neither a comment, a group header nor an entry,
    // on an entry before the first group, and on text that is not UTF-8.
    static DesktopEntryParse parse(std::string_view text);

    bool hasGroup(std::string_view group) const;
    std::vector<std::string> groupNames() const;
    // The keys of `group` in file order, localised ones included.
    std::vector<std::string> keys(std::string_view group) const;

    // The value exactly as in the file.
    std::optional<std::string> rawValue(std::string_view group, std::string_view key) const;
    // With the escapes \s \n \t \r \\ resolved.
    std::optional<std::string> string(std::string_view group, std::string_view key) const;
    // The best match for `locale` (in the form lang_COUNTRY.ENCODING@MODIFIER,
    // as in LC_MESSAGES), falling back to the unlocalised key.
    std::optional<std::string> localeString(std::string_view group, std::string_view key,
                                            std::string_view locale) const;
    // Only "true" and "false" are booleans.
    std::optional<bool> boolean(std::string_view group, std::string_view key) const;
    // A `;`-separated list; `\;` is a semicolon inside an item.
    std::optional<std::vector<std::string>> stringList(std::string_view group, std::string_view key) const;

    // Adds the group at the end when it is new; keeps an existing key's place.
    void setRawValue(std::string_view group, std::string_view key, std::string value);
    void setString(std::string_view group, std::string_view key, std::string_view value);
    void setBoolean(std::string_view group, std::string_view key, bool value);
    void remove(std::string_view group, std::string_view key);

    // The file's text; parsing it gives back the same groups and values.
    std::string serialize() const;

    // Whether `key` can be written as a key (letters, digits, '-', '_', '.',
    // and an optional "[locale]"); anything else would change the file's
    // structure.
    static bool isValidKey(std::string_view key);

    // Escapes `value` so that string() reads it back unchanged.
    static std::string escapeString(std::string_view value);
    static std::string unescapeString(std::string_view value);

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;

private:
    struct Entry {
        std::string key;
        std::string value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Group {
        std::string name;
        std::vector<Entry> entries;
        friend bool operator==(const Group&, const Group&) = default;
    };

    const Group* findGroup(std::string_view name) const;
    Group& groupForWriting(std::string_view name);

    std::vector<Group> groups;
};

// The outcome of DesktopEntry::parse: the entry, or why the text is not one
// (with the line number, for the log).
struct DesktopEntryParse {
    std::optional<DesktopEntry> entry;
    std::string error;
};

} // namespace lumeno::platform
