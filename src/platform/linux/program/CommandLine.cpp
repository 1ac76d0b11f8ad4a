/*
 * Sorts the command line into a Command and supplies the error, version and usage texts. parse()
 * chooses by the first argument and then checks the ones after it where the command is strict
 * about them. It prints nothing itself: wrong use comes back as usageError with the reason in
 * problem.
 */
#include "platform/linux/program/CommandLine.h"

#include "platform/BuildSettings.h"
#include "platform/linux/program/StepDirection.h"

#include <cstdio>
#include <string_view>

namespace lumeno::platform {

Command Command::parse(std::span<char* const> arguments)
{
    // The first entry is the program's own name, so fewer than two means that nothing was asked
    // for, and the default Command stands for a plain run.
    if (arguments.size() < 2) {
        return {};
    }
    const std::string_view first = arguments[1];
    if (first == "--version") {
        if (arguments.size() > 2) {
            return {Kind::usageError, "--version takes no arguments", {}};
        }
        return {Kind::version, {}, {}};
    }
    // Further arguments are ignored here, unlike after --version: "--help x" still gives help.
    if (first == "--help" || first == "-h") {
        return {Kind::help, {}, {}};
    }
    if (first == "step") {
        // The size is tested first, which keeps arguments[2] within range. "lumeno step" has size
        // 2 and "lumeno step up down" has size 4, so both are refused before any word is parsed.
        if (arguments.size() != 3 || !parseStepDirection(arguments[2])) {
            return {Kind::usageError, "step takes one argument: up or down", {}};
        }
        return {Kind::step, {}, arguments[2]};
    }
    if (first == "keys") {
        // The string_view makes this compare characters; two plain char pointers would be compared
        // by address.
        if (arguments.size() != 3 || std::string_view(arguments[2]) != "give-back") {
            return {Kind::usageError, "keys takes one argument: give-back", {}};
        }
        return {Kind::giveBackKeys, {}, {}};
    }
    // Anything else may be one of Qt's own options; whatever Qt leaves over
    // is refused once it has taken its share.
    return {};
}

void printError(const std::string& line)
{
    std::fprintf(stderr, "lumeno: %s\n", line.c_str());
}

std::string versionText()
{
    return std::string("Lumeno ") + build::version + "\n";
}

std::string usageText()
{
    return "Usage: lumeno [--version | --help | step up|down | keys give-back]\n"
           "\n"
           "Lumeno makes the keyboard's brightness keys change the brightness of every\n"
           "connected display together. Started without arguments it runs in the tray;\n"
           "started again, it brings the running Lumeno's setup window forward.\n"
           "\n"
           "  step up|down  step every display's brightness once, as a brightness key\n"
           "                does, through the Lumeno that runs (for a window manager's\n"
           "                key bindings)\n"
           "  keys give-back\n"
           "                put back the desktop's own brightness-key settings that\n"
           "                Lumeno changed when it took the keys over\n"
           "  --version     print Lumeno's version and exit\n"
           "  --help        print this help and exit\n";
}

} // namespace lumeno::platform
