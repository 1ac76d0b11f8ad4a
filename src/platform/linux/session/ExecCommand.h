#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

// A Desktop Entry's Exec value turned into a program and its arguments, as
// the Desktop Entry Specification defines it: split at spaces, double-quoted
// arguments with \" \` \$ \\ undone, and the field codes expanded for a
// launch without files. Never goes through a shell.
class ExecCommand {
public:
    // What %c, %i and %k stand for.
    struct Context {
        std::string name;
        std::string icon;
        std::string file;
    };

    // Absent when the value is empty, a quote is not closed or a field code
    // is unknown (such an entry must not be started).
    static std::optional<std::vector<std::string>> split(std::string_view exec, const Context& context);
};

} // namespace lumeno::platform
