#pragma once

#include "simulator/ActionCommands.h"
#include "simulator/CommandTable.h"
#include "simulator/Picture.h"
#include "simulator/Printer.h"
#include "simulator/World.h"
#include "simulator/WorldCommands.h"

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

namespace lumeno::simulator {

// What one command may cost. lumeno-sim keeps the defaults; a fuzzer that
// runs thousands of scripts a second lowers them.
struct SessionLimits {
    // Items of work one `advance` may run before it stops with an error.
    std::size_t mostWorkPerAdvance = 100'000;
};

// One run of lumeno-sim: reads commands a line at a time and carries them
// out on the world.
//
// In a script, only what the commands print goes to the output, and the
// first error ends the run (exit status 2). Interactively, each line is
// prompted for, an error is only reported, the work due now runs after each
// command (so what a command set off shows at once) and a picture of the
// world follows every command that acts.
class Session {
public:
    enum class Mode { script, interactive };
    static constexpr int scriptErrorStatus = 2;

    struct Streams {
        std::istream& in;
        std::ostream& out;
        std::ostream& err;
    };

    Session(Mode mode, Streams streams, bool echoInput, SessionLimits limits = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Commands that run before the input, silently and unnumbered.
    void addPreset(std::vector<std::string> lines);

    // Runs to the end of the input; returns the exit status.
    int run();

private:
    struct Line {
        std::string text;
        int number = 0; // 0 for a preset line
    };

    std::optional<Line> nextLine();
    void readUntilEnd();
    void execute(const Line& line);
    void report(const Line& line, const std::string& reason);
    // What follows a command that ran: interactively, the work due now and
    // the picture.
    void settle(std::string_view command);
    // The application's event loop: launching finished, the rest of the
    // input plays inside it.
    void eventLoop();

    Mode mode;
    Streams streams;
    bool echoInput;
    SessionLimits limits;
    World world;
    Printer printer{world};
    Picture picture{world};
    CommandTable table;
    WorldCommands worldCommands{world};
    ActionCommands actionCommands{world, printer, streams.out, limits.mostWorkPerAdvance, [this] { eventLoop(); }};

    std::deque<std::string> preset;
    int lineNumber = 0;
    // Once the input ended, the loop outside a launch finds it ended too.
    bool inputEnded = false;
    bool stopped = false;
    int eventLoopsEntered = 0;
};

} // namespace lumeno::simulator
