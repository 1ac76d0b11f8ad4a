#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform::handover {

// A desktop's own command-line tool for its settings (gsettings,
// xfconf-query). Lumeno changes another program's settings only through the
// tool that program documents, never by editing its files, and starts it
// with an argument vector: no shell ever sees a value.
class SettingsTool {
public:
    struct Outcome {
        bool succeeded = false; // started, and exited with status 0
        std::string output;     // standard output, without the last newline
        std::string errors;     // standard error, for the log
    };

    explicit SettingsTool(std::string program) : program(std::move(program)) {}

    Outcome run(const std::vector<std::string>& arguments) const;

    const std::string& name() const { return program; }

private:
    // A tool that hangs (its daemon wedged) must not hang Lumeno's window.
    static constexpr std::chrono::seconds timeout{10};

    std::string program;
};

} // namespace lumeno::platform::handover
