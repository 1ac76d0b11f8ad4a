#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

// The command line of a desktop entry's Exec key, as freedesktop's Desktop
// Entry standard defines it: arguments separated by blanks, an argument
// with a reserved character quoted in double quotes with `"`, `` ` ``, `$`
// and `\` escaped by a backslash, `%%` for a literal percent sign, and the
// field codes (%f, %u, %i, %c, %k …) that the launcher expands.
//
// Both directions work on the value after the string escapes (\s, \\ …),
// that is on DesktopEntry::string(), and with DesktopEntry::setString().
class DesktopExec {
public:
    // What the field codes expand to when launching without files or URLs.
    struct Expansion {
        std::string icon;     // %i → "--icon" and this, when not empty
        std::string name;     // %c
        std::string location; // %k
    };

    // The command line that starts `arguments` exactly as given, whatever
    // characters they contain.
    static std::string quote(std::span<const std::string> arguments);

    // The argument vector to start; absent when the command line is malformed
    // (an unterminated quote, an unknown field code, a field code inside
    // quotes) or empty.
    static std::optional<std::vector<std::string>> split(std::string_view commandLine,
                                                         const Expansion& expansion = {});
};

} // namespace lumeno::platform
