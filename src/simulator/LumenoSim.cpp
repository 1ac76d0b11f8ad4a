// lumeno-sim: the whole Lumeno program on the simulated platform, driven by a
// script or by a person at the prompt.
#include "simulator/Session.h"
#include "simulator/StandardInput.h"

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lumeno::simulator::Session;
using lumeno::simulator::StandardInput;

// These two statuses match EX_USAGE and EX_NOINPUT of the BSD sysexits convention, so a caller can
// tell a bad command line from a script that would not open.
constexpr int usageStatus = 64;
constexpr int unreadableInputStatus = 66;

constexpr std::string_view usageText =
    "usage: lumeno-sim [--demo] [SCRIPT]\n"
    "Runs Lumeno on the simulated platform. Commands come from SCRIPT, or from\n"
    "standard input (interactively unless it is a file). --demo first sets up two\n"
    "displays (0.40 main, 0.80), grants accessibility, puts the bundle in\n"
    "/Applications and launches. Type `help` for the commands.\n";

// What the README's run command shows on a machine without a desktop.
const std::vector<std::string> demoWorld = {
    "display add 1 0.40 main",
    "display add 2 0.80",
    "trusted yes",
    "bundle /Applications/Lumeno.app",
    "launch",
};

constexpr std::string_view demoBanner =
    "lumeno-sim: Lumeno running on the simulated platform (no desktop here), with two\n"
    "displays (1 at 0.40, the main one, and 2 at 0.80: launching brings both to the\n"
    "main display's level), accessibility granted and the bundle in /Applications.\n"
    "Try `press up`, `press down 3`, `show displays`, `menu open`, `advance 2` or\n"
    "`help`; end with Ctrl-D.\n";

} // namespace

// Settles where commands come from and how errors are treated, then leaves the rest to the
// session, whose result becomes the exit status.
int main(int argc, char** argv)
{
    bool demo = false;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--demo") {
            // Arguments are taken from left to right, so --help prints the usage only if no bad
            // argument came before it.
            demo = true;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << usageText;
            return 0;
        } else if (argument.starts_with("-") || scriptPath != nullptr) {
            // An unknown option, a lone "-" and a second script path all end here, with the usage
            // on standard error.
            std::cerr << usageText;
            return usageStatus;
        } else {
            scriptPath = argv[i];
        }
    }

    // Declared before the session, which reads from it until run returns.
    std::ifstream script;
    if (scriptPath != nullptr) {
        script.open(scriptPath);
        if (!script) {
            std::cerr << "lumeno-sim: cannot read " << scriptPath << '\n';
            return unreadableInputStatus;
        }
    }
    const StandardInput input = lumeno::simulator::standardInputKind();
    // A file redirected to standard input counts as a script, just like a named one.
    const bool interactive = scriptPath == nullptr && input != StandardInput::file;
    // Piped commands are echoed after the prompt, so the transcript reads as
    // if they had been typed.
    const bool echo = interactive && input == StandardInput::pipe;

    Session session(interactive ? Session::Mode::interactive : Session::Mode::script,
                    {scriptPath != nullptr ? static_cast<std::istream&>(script) : std::cin, std::cout, std::cerr},
                    echo);
    if (demo) {
        std::cout << demoBanner;
        // Queued before run, so these commands play ahead of the first line of input, in script
        // mode too.
        session.addPreset(demoWorld);
    }
    return session.run();
}
