/*
 * Reads command lines and runs them one by one against the simulated world, queued preset lines
 * first and then the input stream. Each line is split, looked up in the table and passed to its
 * handler, and in script mode the first error stops the run. The event loop reads through the same
 * loop from inside a running command, so the queue, line count and stop flag are shared by both
 * levels.
 */
#include "simulator/Session.h"

#include "simulator/CommandLine.h"

#include <istream>
#include <ostream>

namespace lumeno::simulator {

namespace {

constexpr const char* prompt = "lumeno-sim> ";

} // namespace

Session::Session(Mode mode, Streams streams, bool echoInput, SessionLimits limits)
    : mode(mode), streams(streams), echoInput(echoInput), limits(limits)
{
    worldCommands.addTo(table);
    actionCommands.addTo(table);
    table.beginGroup("Help");
    // The handler holds this session's address, so the session must not move while the table is in
    // use.
    table.add("help", {{"help", "this list"}}, [this](CommandTable::Arguments) -> CommandOutcome {
        table.printHelp(this->streams.out);
        return std::nullopt;
    });
}

void Session::addPreset(std::vector<std::string> lines)
{
    preset.insert(preset.end(), lines.begin(), lines.end());
}

int Session::run()
{
    readUntilEnd();
    // Input that ended at the prompt leaves the cursor on that line; this closes it.
    if (mode == Mode::interactive && !stopped) {
        streams.out << '\n';
    }
    streams.out.flush();
    return stopped ? scriptErrorStatus : 0;
}

std::optional<Session::Line> Session::nextLine()
{
    if (!preset.empty()) {
        // Number 0 marks a preset line, which an error then names by its text.
        Line line{std::move(preset.front()), 0};
        preset.pop_front();
        return line;
    }
    // Remembered so that the outer loop does not prompt or read again once a nested loop has met
    // the end.
    if (inputEnded) {
        return std::nullopt;
    }
    if (mode == Mode::interactive) {
        streams.out << prompt << std::flush;
    }
    std::string text;
    if (!std::getline(streams.in, text)) {
        inputEnded = true;
        return std::nullopt;
    }
    ++lineNumber;
    if (echoInput) {
        streams.out << text << '\n';
    }
    return Line{std::move(text), lineNumber};
}

void Session::readUntilEnd()
{
    while (!stopped) {
        std::optional<Line> line = nextLine();
        if (!line) {
            return;
        }
        execute(*line);
    }
}

void Session::execute(const Line& line)
{
    const auto split = splitCommand(line.text);
    if (!split) {
        return;
    }
    if (const auto* error = std::get_if<SyntaxError>(&*split)) {
        report(line, error->reason);
        return;
    }
    const Words& words = std::get<Words>(*split);
    const CommandTable::Handler* handler = table.find(words.front());
    if (handler == nullptr) {
        report(line, "unknown command: " + words.front());
        return;
    }
    // Compared after the call to notice an event loop that ran inside it.
    const int loopsBefore = eventLoopsEntered;
    const CommandOutcome outcome = (*handler)(CommandTable::Arguments(words).subspan(1));
    // A launch whose event loop ran has played the rest of the input already.
    if (eventLoopsEntered != loopsBefore) {
        return;
    }
    if (outcome) {
        report(line, outcome->reason);
        return;
    }
    settle(words.front());
}

void Session::report(const Line& line, const std::string& reason)
{
    // Flushing first puts earlier output ahead of the error when both streams share a terminal.
    streams.out.flush();
    if (line.number == 0) {
        streams.err << "error: preset: " << line.text << ": " << reason << std::endl;
    } else {
        streams.err << "error: line " << line.number << ": " << reason << std::endl;
    }
    if (mode == Mode::script) {
        stopped = true;
    }
}

void Session::settle(std::string_view command)
{
    if (mode != Mode::interactive) {
        return;
    }
    world.sim.scheduler.advance(platform::Duration::zero());
    // Looking changes nothing; the picture would only repeat itself.
    if (command != "show" && command != "help" && preset.empty()) {
        picture.draw(streams.out);
    }
}

void Session::eventLoop()
{
    ++eventLoopsEntered;
    // The launch is drawn here, before more input is read, because execute skips settling once an
    // event loop has run.
    settle("launch");
    readUntilEnd();
}

} // namespace lumeno::simulator
