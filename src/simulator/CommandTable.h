#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::simulator {

// Why a command could not run; printed as "error: line N: REASON".
struct CommandError {
    std::string reason;
};
// Absent when the command ran.
using CommandOutcome = std::optional<CommandError>;

// The commands by their first word, each with the lines `help` shows for it.
class CommandTable {
public:
    // The words after the command's name.
    using Arguments = std::span<const std::string>;
    using Handler = std::function<CommandOutcome(Arguments)>;

    struct Usage {
        std::string synopsis; // e.g. "display add ID BRIGHTNESS [main]"
        std::string effect;
    };

    // Starts a group of commands in the help, e.g. "The world".
    void beginGroup(std::string title);
    void add(std::string name, std::vector<Usage> usage, Handler handler);

    // Null for an unknown name.
    const Handler* find(std::string_view name) const;
    void printHelp(std::ostream& out) const;

    // The error for arguments that do not fit the command's usage.
    CommandError usageError(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::vector<Usage> usage;
        Handler handler;
    };
    struct Group {
        std::string title;
        std::vector<Entry> entries;
    };

    const Entry* entry(std::string_view name) const;

    std::vector<Group> groups;
};

} // namespace lumeno::simulator
