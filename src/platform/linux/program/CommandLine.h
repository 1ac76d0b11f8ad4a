#pragma once

#include <span>
#include <string>

namespace lumeno::platform {

// What `lumeno` was asked to do. Decided before anything graphical starts,
// so that --version and --help work without a display.
struct Command {
    enum class Kind {
        run,        // the tray utility (arguments left for Qt, e.g. -platform)
        version,
        help,
        step,       // ask the running Lumeno for one brightness step
        giveBackKeys, // put back the desktop settings a hand-over changed
        usageError,
    };

    Kind kind = Kind::run;
    // For usageError: what was wrong, one line.
    std::string problem;
    // For step: "up" or "down".
    std::string stepDirection;

    static Command parse(std::span<char* const> arguments);
};

// Exit statuses of the command line, as sysexits(3) has them.
inline constexpr int exitUsage = 64;
inline constexpr int exitFailure = 1;

// One line on standard error, after the program's name.
void printError(const std::string& line);

std::string versionText();
std::string usageText();

} // namespace lumeno::platform
