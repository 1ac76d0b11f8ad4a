/*
 * Carries out the simulator's acting commands on a World: launching, moving time, delivering
 * events, using the menu and the setup window, and printing state. addTo has to run first, since
 * it registers the handlers and stores the table they ask for usage errors. A handler checks its
 * arguments before it touches the world, then returns nullopt on success or a CommandError saying
 * what was refused. Key and system-defined events all go through deliver, which writes their fate
 * to the output stream.
 */
#include "simulator/ActionCommands.h"

#include "app/LumenoApp.h"
#include "platform/sim/SimButton.h"
#include "platform/sim/SimEvent.h"
#include "platform/sim/SimWindow.h"
#include "simulator/CommandLine.h"
#include "simulator/Formats.h"
#include "simulator/Printer.h"
#include "simulator/World.h"

#include <limits>
#include <ostream>

namespace lumeno::simulator {

namespace {

// The key codes of the brightness keys in key-event form.
constexpr std::int64_t brightnessUpKeyCode = 144;
constexpr std::int64_t brightnessDownKeyCode = 145;
// Enough presses for any scenario; the bound keeps a typo from hanging a run.
constexpr std::uint64_t maxPresses = 1000;

// Returns nullopt for anything but the exact lower-case words "up" and "down", so callers use it
// both to check the argument and to convert it.
std::optional<std::int64_t> brightnessKeyCode(std::string_view direction)
{
    if (direction == "up") {
        return brightnessUpKeyCode;
    }
    if (direction == "down") {
        return brightnessDownKeyCode;
    }
    return std::nullopt;
}

// Gives the word that deliver prints after the arrow. The return after the switch covers a value
// that no case names, so the function cannot end without a result.
std::string_view fateName(sim::EventFate fate)
{
    switch (fate) {
    case sim::EventFate::passed:
        return "passed";
    case sim::EventFate::replaced:
        return "replaced";
    case sim::EventFate::swallowed:
        return "swallowed";
    }
    return "passed";
}

// Shared by reopen and quit, so that both refuse with the same words.
CommandError notRunning()
{
    return {"Lumeno is not running"};
}

} // namespace

ActionCommands::ActionCommands(World& world, const Printer& printer, std::ostream& out,
                               std::size_t mostWorkPerAdvance, std::function<void()> eventLoop)
    : world(world), printer(printer), out(out), mostWorkPerAdvance(mostWorkPerAdvance), eventLoop(std::move(eventLoop))
{
}

// The handlers capture `this`, and the table's address is kept for later usage errors. Both this
// object and the table must therefore stay in place for as long as commands can run.
void ActionCommands::addTo(CommandTable& commands)
{
    table = &commands;
    // Wraps a member function as a handler. The inner lambda copies `this` and the method pointer,
    // so it stays valid after addTo returns and `bind` is gone.
    auto bind = [this](CommandOutcome (ActionCommands::*method)(Arguments)) {
        return [this, method](Arguments arguments) { return (this->*method)(arguments); };
    };
    commands.beginGroup("Acting");
    commands.add("launch", {{"launch", "run Lumeno's entry point; launching finishes"}}, bind(&ActionCommands::launch));
    commands.add("advance", {{"advance SECONDS", "move virtual time on, running the work that falls due"}},
                 bind(&ActionCommands::advance));
    commands.add("keydown", {{"keydown up|down", "a brightness key goes down"}}, bind(&ActionCommands::keyDown));
    commands.add("keyup", {{"keyup up|down", "a brightness key comes up"}}, bind(&ActionCommands::keyUp));
    commands.add("press", {{"press up|down [N]", "N times a key-down and a key-up (default 1)"}},
                 bind(&ActionCommands::press));
    commands.add("keycode", {{"keycode CODE down|up", "a key event with any key code"}},
                 bind(&ActionCommands::keyCode));
    commands.add("sysdefined", {{"sysdefined SUBTYPE DATA1", "a system-defined event"}},
                 bind(&ActionCommands::systemDefined));
    commands.add("tap-disabled", {{"tap-disabled timeout|user-input", "the system disables the event tap"}},
                 bind(&ActionCommands::tapDisabled));
    const std::pair<const char*, platform::WorkspaceNotification> notifications[] = {
        {"sleep", platform::WorkspaceNotification::willSleep},
        {"wake", platform::WorkspaceNotification::didWake},
        {"screens-wake", platform::WorkspaceNotification::screensDidWake},
        {"session-active", platform::WorkspaceNotification::sessionDidBecomeActive},
    };
    for (const auto& [name, notification] : notifications) {
        // The handler runs long after this loop, so the name and the notification are copied into
        // it instead of being referred to in the local array. The name is a string literal, so its
        // pointer stays valid too.
        commands.add(name, {{name, "the workspace notification"}},
                     [this, name = name, notification = notification](Arguments arguments) -> CommandOutcome {
                         if (!arguments.empty()) {
                             return table->usageError(name);
                         }
                         world.sim.workspace.post(notification);
                         return std::nullopt;
                     });
    }
    commands.add("menu",
                 {
                     {"menu open", "the status menu is about to open"},
                     {"menu click \"TITLE\"", "choose the menu entry with that title"},
                 },
                 bind(&ActionCommands::menu));
    commands.add("window",
                 {
                     {"window click \"TITLE\"", "click the setup window's button with that title"},
                     {"window close", "the window's own close button"},
                 },
                 bind(&ActionCommands::window));
    commands.add("reopen", {{"reopen", "the user opens the running application again"}},
                 bind(&ActionCommands::reopen));
    commands.add("quit", {{"quit", "the application terminates"}}, bind(&ActionCommands::quit));
    // The help text for `show` is built from the printer's own list, giving "all" and then each
    // section after a bar. A section added to that list appears here by itself.
    std::string sections = "all";
    for (const std::string_view section : Printer::sections()) {
        sections += "|" + std::string(section);
    }
    commands.add("show", {{"show SECTION", sections}}, bind(&ActionCommands::show));
}

CommandOutcome ActionCommands::launch(Arguments arguments)
{
    if (!arguments.empty()) {
        return table->usageError("launch");
    }
    // One launch per object, even after the application has terminated: nothing resets the flag.
    if (launched) {
        return CommandError{"Lumeno was launched already"};
    }
    // Set before the program runs, because the event loop reads the rest of the input while
    // runLumeno is still on the stack. A second `launch` in that input must already find the flag
    // set.
    launched = true;
    // Has to come before runLumeno, which would otherwise start without the loop that feeds it the
    // remaining commands.
    world.sim.application.setEventLoop(eventLoop);
    runLumeno(world.platform);
    return std::nullopt;
}

CommandOutcome ActionCommands::advance(Arguments arguments)
{
    // The count is tested before the argument is read, so a missing argument, an extra one and a
    // malformed number all end in the same message.
    const std::optional<platform::Duration> delta = arguments.size() == 1 ? parseSeconds(arguments[0]) : std::nullopt;
    if (!delta) {
        return CommandError{"usage: advance SECONDS (a decimal with at most 6 places, e.g. 0.4)"};
    }
    // A repeating timer (the permission timer: every 2 s) fires for as long
    // as it runs, so a huge advance would keep a script busy for hours; the
    // work one advance may run is bounded instead.
    if (!world.sim.scheduler.advanceWithin(*delta, mostWorkPerAdvance)) {
        // Virtual time has already moved when the limit is hit, and the work done so far is not
        // undone. The message therefore gives the time at which the clock stopped.
        return CommandError{"advance stopped at t=" + seconds(world.sim.scheduler.now()) + ": more than " +
                            std::to_string(mostWorkPerAdvance) +
                            " items of work fell due (a timer keeps repeating); advance by less at a time"};
    }
    return std::nullopt;
}

// The label repeats the command as it was typed, so `keycode 0x90 down` is printed with 0x90 and
// not with 144. The fate is the one the event taps report for this event.
void ActionCommands::deliver(platform::Event& event, const std::string& label)
{
    const sim::EventFate fate = world.sim.eventTaps.deliver(event);
    out << label << " -> " << fateName(fate) << '\n';
}

// Shared by keydown, keyup and press. `command` selects the event type, heads the printed label
// and names the usage text; any value other than "keydown" counts as a key-up.
CommandOutcome ActionCommands::brightnessKey(std::string_view command, Arguments arguments)
{
    const std::optional<std::int64_t> code = arguments.size() == 1 ? brightnessKeyCode(arguments[0]) : std::nullopt;
    if (!code) {
        return table->usageError(command);
    }
    const auto type = command == "keydown" ? platform::EventType::keyDown : platform::EventType::keyUp;
    sim::SimEvent event = sim::SimEvent::key(type, *code);
    deliver(event, std::string(command) + " " + arguments[0]);
    return std::nullopt;
}

CommandOutcome ActionCommands::keyDown(Arguments arguments)
{
    return brightnessKey("keydown", arguments);
}

CommandOutcome ActionCommands::keyUp(Arguments arguments)
{
    return brightnessKey("keyup", arguments);
}

// Sends complete pairs, down before up. `press up 2` prints four lines: keydown up, keyup up,
// keydown up, keyup up.
CommandOutcome ActionCommands::press(Arguments arguments)
{
    if (arguments.empty() || arguments.size() > 2 || !brightnessKeyCode(arguments[0])) {
        return table->usageError("press");
    }
    std::uint64_t times = 1;
    if (arguments.size() == 2) {
        const std::optional<std::uint64_t> count = parseUnsigned(arguments[1]);
        // Zero is refused as well as anything above the bound, so an accepted press always sends
        // at least one pair.
        if (!count || *count == 0 || *count > maxPresses) {
            return CommandError{"N must be a whole number from 1 to " + std::to_string(maxPresses)};
        }
        times = *count;
    }
    // brightnessKey accepts exactly one argument, while `arguments` may also hold the count, so
    // the direction is passed on alone. It was checked above, which is why the results of the
    // calls below can be ignored.
    const std::string direction[] = {arguments[0]};
    for (std::uint64_t i = 0; i < times; ++i) {
        brightnessKey("keydown", direction);
        brightnessKey("keyup", direction);
    }
    return std::nullopt;
}

CommandOutcome ActionCommands::keyCode(Arguments arguments)
{
    const std::optional<std::int64_t> code = arguments.size() == 2 ? parseSigned(arguments[0]) : std::nullopt;
    // A failed parse also covers a wrong argument count, so arguments[1] is read only when there
    // are two.
    if (!code || (arguments[1] != "down" && arguments[1] != "up")) {
        return table->usageError("keycode");
    }
    const auto type = arguments[1] == "down" ? platform::EventType::keyDown : platform::EventType::keyUp;
    sim::SimEvent event = sim::SimEvent::key(type, *code);
    deliver(event, "keycode " + arguments[0] + " " + arguments[1]);
    return std::nullopt;
}

CommandOutcome ActionCommands::systemDefined(Arguments arguments)
{
    if (arguments.size() != 2) {
        return table->usageError("sysdefined");
    }
    const std::optional<std::int64_t> subtype = parseSigned(arguments[0]);
    const std::optional<std::int64_t> data1 = parseSigned(arguments[1]);
    // The range is checked before the cast to 16 bits, which would otherwise change the value
    // silently. 32767 is accepted and 32768 refused; a pattern with the top bit set has to be
    // written as a negative number, so 0xffff is given as -1.
    if (!subtype || *subtype < std::numeric_limits<std::int16_t>::min() ||
        *subtype > std::numeric_limits<std::int16_t>::max()) {
        return CommandError{"SUBTYPE must be a 16-bit number: " + arguments[0]};
    }
    if (!data1) {
        return CommandError{"DATA1 must be a 64-bit number: " + arguments[1]};
    }
    sim::SimEvent event = sim::SimEvent::systemDefined(static_cast<std::int16_t>(*subtype), *data1);
    deliver(event, "sysdefined " + arguments[0] + " " + arguments[1]);
    return std::nullopt;
}

CommandOutcome ActionCommands::tapDisabled(Arguments arguments)
{
    if (arguments.size() != 1 || (arguments[0] != "timeout" && arguments[0] != "user-input")) {
        return table->usageError("tap-disabled");
    }
    // The check above leaves only two words, so whatever is not "timeout" is "user-input". Nothing
    // goes through deliver, so no fate is printed.
    world.sim.eventTaps.disableTaps(arguments[0] == "timeout" ? platform::EventType::tapDisabledByTimeout
                                                              : platform::EventType::tapDisabledByUserInput);
    return std::nullopt;
}

CommandOutcome ActionCommands::menu(Arguments arguments)
{
    // The two forms differ in length as well as in their first word. A title containing spaces has
    // to be quoted to arrive as one argument; unquoted, it gives a usage error.
    const bool opens = arguments.size() == 1 && arguments[0] == "open";
    const bool clicks = arguments.size() == 2 && arguments[0] == "click";
    if (!opens && !clicks) {
        return table->usageError("menu");
    }
    const sim::SimStatusItem* item = world.sim.statusBar.soleItem();
    // A missing status item and an item without a menu are treated alike.
    sim::SimMenu* menu = item ? item->simMenu() : nullptr;
    if (menu == nullptr) {
        return CommandError{"there is no Lumeno menu in the menu bar"};
    }
    if (opens) {
        menu->open();
        return std::nullopt;
    }
    const std::string& title = arguments[1];
    // Looked up before choosing, so that an unknown title and a disabled entry get different
    // messages.
    if (menu->find(title) == nullptr) {
        return CommandError{"the menu has no entry " + title};
    }
    if (!menu->choose(title)) {
        return CommandError{"the menu entry " + title + " is disabled"};
    }
    return std::nullopt;
}

CommandOutcome ActionCommands::window(Arguments arguments)
{
    const bool clicks = arguments.size() == 2 && arguments[0] == "click";
    const bool closes = arguments.size() == 1 && arguments[0] == "close";
    if (!clicks && !closes) {
        return table->usageError("window");
    }
    sim::SimWindow* window = world.setupWindow();
    // The window object outlives its closing, so its existence alone does not mean it is open; it
    // must also be visible.
    if (window == nullptr || !window->isVisible()) {
        return CommandError{"the setup window is not open"};
    }
    if (closes) {
        window->clickCloseButton();
        return std::nullopt;
    }
    const std::string& title = arguments[1];
    sim::SimButton* button = window->findButton(title);
    if (button == nullptr) {
        return CommandError{"the setup window has no button " + title};
    }
    // A click that the button refuses is reported as an error, so a script cannot take it for a
    // press that had no effect.
    if (!button->click()) {
        return CommandError{"the button " + title + " is hidden or disabled"};
    }
    return std::nullopt;
}

CommandOutcome ActionCommands::reopen(Arguments arguments)
{
    if (!arguments.empty()) {
        return table->usageError("reopen");
    }
    if (!world.sim.application.reopen()) {
        return notRunning();
    }
    return std::nullopt;
}

CommandOutcome ActionCommands::quit(Arguments arguments)
{
    if (!arguments.empty()) {
        return table->usageError("quit");
    }
    // Covers both ends of the program's life: no delegate yet, or an application that has already
    // terminated. A second `quit` is therefore refused.
    if (world.delegate() == nullptr || world.sim.application.hasTerminated()) {
        return notRunning();
    }
    world.terminateFromOutside();
    return std::nullopt;
}

CommandOutcome ActionCommands::show(Arguments arguments)
{
    // The printer decides which section names exist. Its refusal becomes the usage error, which
    // lists the valid ones.
    if (arguments.size() != 1 || !printer.print(arguments[0], out)) {
        return table->usageError("show");
    }
    return std::nullopt;
}

} // namespace lumeno::simulator
