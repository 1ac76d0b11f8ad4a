#pragma once

#include "simulator/CommandTable.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace lumeno::platform {
class Event;
}

namespace lumeno::simulator {

class Printer;
class World;

// The commands that act: launching the program, moving virtual time, key
// events, workspace notifications, the menu, the setup window, reopening,
// quitting, and `show`.
class ActionCommands {
public:
    // `eventLoop` is what the application runs once launching has finished:
    // the rest of the input. One `advance` runs at most `mostWorkPerAdvance`
    // items of work.
    ActionCommands(World& world, const Printer& printer, std::ostream& out, std::size_t mostWorkPerAdvance,
                   std::function<void()> eventLoop);
    ActionCommands(const ActionCommands&) = delete;
    ActionCommands& operator=(const ActionCommands&) = delete;

    void addTo(CommandTable& table);

private:
    using Arguments = CommandTable::Arguments;

    CommandOutcome launch(Arguments arguments);
    CommandOutcome advance(Arguments arguments);
    CommandOutcome keyDown(Arguments arguments);
    CommandOutcome keyUp(Arguments arguments);
    CommandOutcome press(Arguments arguments);
    CommandOutcome keyCode(Arguments arguments);
    CommandOutcome systemDefined(Arguments arguments);
    CommandOutcome tapDisabled(Arguments arguments);
    CommandOutcome menu(Arguments arguments);
    CommandOutcome window(Arguments arguments);
    CommandOutcome reopen(Arguments arguments);
    CommandOutcome quit(Arguments arguments);
    CommandOutcome show(Arguments arguments);

    CommandOutcome brightnessKey(std::string_view command, Arguments arguments);
    // Sends the event through the taps and prints "LABEL -> swallowed|passed".
    void deliver(platform::Event& event, const std::string& label);

    World& world;
    const Printer& printer;
    std::ostream& out;
    std::size_t mostWorkPerAdvance;
    std::function<void()> eventLoop;
    const CommandTable* table = nullptr;
    bool launched = false;
};

} // namespace lumeno::simulator
