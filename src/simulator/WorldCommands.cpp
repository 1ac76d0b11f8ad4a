/*
 * Parses the commands that change the simulated world and passes each on to the simulator object
 * it concerns. addTo registers a handler and its help lines for each command name and keeps the
 * table, which the handlers ask for their usage errors, so it has to run before any handler does.
 * A handler checks its words first and touches the world only once they have passed; it returns
 * nothing on success and a CommandError otherwise. Words are compared exactly, letter case
 * included.
 */
#include "simulator/WorldCommands.h"

#include "platform/Alert.h"
#include "simulator/CommandLine.h"
#include "simulator/World.h"

#include <array>
#include <limits>

namespace lumeno::simulator {

namespace {

using platform::LoginItemStatus;

// Absent for any other word, so that a caller can tell a bad word from a no.
std::optional<bool> yesNo(std::string_view word)
{
    if (word == "yes") {
        return true;
    }
    if (word == "no") {
        return false;
    }
    return std::nullopt;
}

std::optional<platform::DisplayID> displayID(std::string_view word)
{
    const std::optional<std::uint64_t> value = parseUnsigned(word);
    // The range is checked on the 64-bit value, because the cast below would turn a number that is
    // too large into some other display's id without notice.
    if (!value || *value > std::numeric_limits<platform::DisplayID>::max()) {
        return std::nullopt;
    }
    return static_cast<platform::DisplayID>(*value);
}

std::optional<float> brightness(std::string_view word)
{
    const std::optional<double> value = parseNumber(word);
    // Both ends are allowed, so 0 and 1 pass while 1.01 is refused. The check comes before the
    // narrowing to float.
    if (!value || *value < 0.0 || *value > 1.0) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<LoginItemStatus> loginStatus(std::string_view word)
{
    // The words repeat the enumerators' names. A new status needs an entry here, a larger array
    // size and a mention in the help line of the login command.
    constexpr std::array<std::pair<std::string_view, LoginItemStatus>, 4> names{{
        {"notRegistered", LoginItemStatus::notRegistered},
        {"enabled", LoginItemStatus::enabled},
        {"requiresApproval", LoginItemStatus::requiresApproval},
        {"notFound", LoginItemStatus::notFound},
    }};
    for (const auto& [name, status] : names) {
        if (word == name) {
            return status;
        }
    }
    return std::nullopt;
}

// Shared by remove, set, readable and writable, the display subcommands that need a connected
// display.
CommandError noDisplay(platform::DisplayID id)
{
    return {"no display " + std::to_string(id) + " is connected"};
}

} // namespace

void WorldCommands::addTo(CommandTable& commands)
{
    // The table is kept for usage errors, and it in turn holds handlers that point back to this
    // object, so both must live as long as commands are run.
    table = &commands;
    // Makes a handler out of a member function. The inner lambda copies the method pointer,
    // because bind's parameter is gone by the time a command runs.
    auto bind = [this](CommandOutcome (WorldCommands::*method)(Arguments)) {
        return [this, method](Arguments arguments) { return (this->*method)(arguments); };
    };
    commands.beginGroup("The world (before or after launch)");
    // The six forms share one handler, which gets the words after the command name and tells the
    // forms apart by the first of them.
    commands.add("display",
                 {
                     {"display add ID BRIGHTNESS [main]", "connect an active display (0 <= BRIGHTNESS <= 1)"},
                     {"display remove ID", "disconnect a display"},
                     {"display set ID BRIGHTNESS", "change a brightness by other means (no callback)"},
                     {"display readable ID yes|no", "whether reads of that display succeed"},
                     {"display writable ID yes|no", "whether writes to that display succeed"},
                     {"display main ID", "make a display the main display"},
                 },
                 bind(&WorldCommands::display));
    commands.add("displays", {{"displays list-error yes|no", "whether the active-display query fails"}},
                 bind(&WorldCommands::displays));
    commands.add("service",
                 {{"service ok|missing|missing-get|missing-set", "the display-services library (read at launch)"}},
                 bind(&WorldCommands::service));
    commands.add("trusted", {{"trusted yes|no", "accessibility trust"}}, bind(&WorldCommands::trusted));
    commands.add("tap-create", {{"tap-create ok|fail", "whether event-tap creation succeeds"}},
                 bind(&WorldCommands::tapCreate));
    commands.add("bundle", {{"bundle PATH", "where the application bundle lies"}}, bind(&WorldCommands::bundle));
    commands.add("home", {{"home PATH", "the home directory"}}, bind(&WorldCommands::home));
    commands.add("defaults", {{"defaults hasSeenSetup true|false|absent", "the user default"}},
                 bind(&WorldCommands::defaults));
    commands.add("other-instance", {{"other-instance yes|no", "another Lumeno process runs"}},
                 bind(&WorldCommands::otherInstance));
    commands.add("login",
                 {
                     {"login status STATUS", "notRegistered, enabled, requiresApproval or notFound"},
                     {"login fail register|unregister|none", "which login-item call fails from now on"},
                     {"login after-register STATUS", "the status a successful register leaves"},
                 },
                 bind(&WorldCommands::login));
    commands.add("updater", {{"updater can-check yes|no", "whether an update check can begin"}},
                 bind(&WorldCommands::updater));
    commands.add("alert", {{"alert answer N", "the next alert answers with its Nth button (1 = first)"}},
                 bind(&WorldCommands::alert));
    commands.add("settings-pane", {{"settings-pane ok|fail", "whether the Accessibility pane opens"}},
                 bind(&WorldCommands::settingsPane));
    commands.add("settings-app", {{"settings-app present|missing", "whether the settings application is found"}},
                 bind(&WorldCommands::settingsApp));
    commands.add("locale", {{"locale NAME", "the current locale, e.g. en_US or de_DE"}},
                 bind(&WorldCommands::locale));
    commands.add("os", {{"os MAJOR", "the operating system's major version"}}, bind(&WorldCommands::os));
}

// Checks run from the general to the particular: the number of words, the id, then the subcommand
// with its own words. A bad id is therefore reported before an unknown subcommand: "display foo x"
// complains about the id x, "display foo 1" gets the usage.
CommandOutcome WorldCommands::display(Arguments arguments)
{
    const CommandError usage = table->usageError("display");
    if (arguments.size() < 2) {
        return usage;
    }
    const std::string& action = arguments[0];
    const std::optional<platform::DisplayID> id = displayID(arguments[1]);
    if (!id) {
        return CommandError{"not a display id: " + arguments[1]};
    }
    sim::SimDisplays& displays = world.sim.displays;
    // Looked up once for all subcommands: add needs it false, remove, set, readable and writable
    // need it true, and main does not look at it.
    const bool connected = displays.display(*id).has_value();

    // A fourth word other than main fails this condition, and as no later branch accepts add, the
    // command ends in the usage error at the bottom.
    if (action == "add" && (arguments.size() == 3 || (arguments.size() == 4 && arguments[3] == "main"))) {
        const std::optional<float> value = brightness(arguments[2]);
        if (!value) {
            return CommandError{"BRIGHTNESS must be a number from 0 to 1: " + arguments[2]};
        }
        if (connected) {
            return CommandError{"display " + std::to_string(*id) + " is already connected"};
        }
        // The main display is named before the connection, so that whatever the connection sets
        // off already finds the new display as the main one.
        if (arguments.size() == 4) {
            displays.setMainDisplay(*id);
        }
        displays.connect({.id = *id, .brightness = *value});
        return std::nullopt;
    }
    if (action == "remove" && arguments.size() == 2) {
        if (!connected) {
            return noDisplay(*id);
        }
        displays.disconnect(*id);
        return std::nullopt;
    }
    if (action == "set" && arguments.size() == 3) {
        // The value is judged before the connection, so a bad number is reported even when the
        // display is not there either.
        const std::optional<float> value = brightness(arguments[2]);
        if (!value) {
            return CommandError{"BRIGHTNESS must be a number from 0 to 1: " + arguments[2]};
        }
        if (!connected) {
            return noDisplay(*id);
        }
        displays.setBrightness(*id, *value);
        return std::nullopt;
    }
    if ((action == "readable" || action == "writable") && arguments.size() == 3) {
        const std::optional<bool> flag = yesNo(arguments[2]);
        if (!flag) {
            return usage;
        }
        if (!connected) {
            return noDisplay(*id);
        }
        if (action == "readable") {
            displays.setReadable(*id, *flag);
        } else {
            displays.setWritable(*id, *flag);
        }
        return std::nullopt;
    }
    if (action == "main" && arguments.size() == 2) {
        // Any id: the system may name a main display outside the active list.
        displays.setMainDisplay(*id);
        return std::nullopt;
    }
    return usage;
}

CommandOutcome WorldCommands::displays(Arguments arguments)
{
    // Three mistakes end in the same absent value: a wrong number of words, another first word,
    // and an answer other than yes or no. The size is tested first, which keeps the indexing
    // within the arguments.
    const std::optional<bool> failing = arguments.size() == 2 && arguments[0] == "list-error"
                                            ? yesNo(arguments[1])
                                            : std::nullopt;
    if (!failing) {
        return table->usageError("displays");
    }
    world.sim.displays.setListError(*failing);
    return std::nullopt;
}

CommandOutcome WorldCommands::service(Arguments arguments)
{
    using Exports = sim::SimDisplayServicesLibrary::Exports;
    if (arguments.size() != 1) {
        return table->usageError("service");
    }
    sim::SimDisplayServicesLibrary& library = world.sim.displayServicesLibrary;
    const std::string& state = arguments[0];
    // The words name what is missing, the exports what is left: missing-get leaves only the setter
    // and missing-set only the getter.
    if (state == "ok") {
        library.setExports(Exports::both);
    } else if (state == "missing") {
        library.setPresent(false);
    } else if (state == "missing-get") {
        library.setExports(Exports::setterOnly);
    } else if (state == "missing-set") {
        library.setExports(Exports::getterOnly);
    } else {
        return table->usageError("service");
    }
    return std::nullopt;
}

CommandOutcome WorldCommands::trusted(Arguments arguments)
{
    const std::optional<bool> value = arguments.size() == 1 ? yesNo(arguments[0]) : std::nullopt;
    if (!value) {
        return table->usageError("trusted");
    }
    world.sim.accessibility.setTrusted(*value);
    return std::nullopt;
}

CommandOutcome WorldCommands::tapCreate(Arguments arguments)
{
    // Both words are checked here because the comparison below knows only fail; without the check,
    // a misspelt word would count as ok.
    if (arguments.size() != 1 || (arguments[0] != "ok" && arguments[0] != "fail")) {
        return table->usageError("tap-create");
    }
    world.sim.eventTaps.setTapCreationFails(arguments[0] == "fail");
    return std::nullopt;
}

CommandOutcome WorldCommands::bundle(Arguments arguments)
{
    // An empty path is refused; any other is passed on as typed, with no check that it exists.
    if (arguments.size() != 1 || arguments[0].empty()) {
        return table->usageError("bundle");
    }
    world.sim.bundle.setLocation(arguments[0]);
    return std::nullopt;
}

CommandOutcome WorldCommands::home(Arguments arguments)
{
    if (arguments.size() != 1 || arguments[0].empty()) {
        return table->usageError("home");
    }
    world.sim.processes.setHomeDirectory(arguments[0]);
    return std::nullopt;
}

CommandOutcome WorldCommands::defaults(Arguments arguments)
{
    constexpr const char* hasSeenSetupKey = "hasSeenSetup";
    // This is the one default the command knows. Another name is refused rather than written to
    // the store.
    if (arguments.size() != 2 || arguments[0] != hasSeenSetupKey) {
        return table->usageError("defaults");
    }
    const std::string& value = arguments[1];
    // Absent is a third state besides true and false: it removes the key instead of storing a
    // value, as on a first run.
    if (value == "absent") {
        world.sim.userDefaults.remove(hasSeenSetupKey);
    } else if (value == "true" || value == "false") {
        world.sim.userDefaults.setBool(hasSeenSetupKey, value == "true");
    } else {
        return table->usageError("defaults");
    }
    return std::nullopt;
}

CommandOutcome WorldCommands::otherInstance(Arguments arguments)
{
    const std::optional<bool> value = arguments.size() == 1 ? yesNo(arguments[0]) : std::nullopt;
    if (!value) {
        return table->usageError("other-instance");
    }
    // World puts this process's own id on the list, so the command only has to say whether the
    // other one runs.
    world.setOtherInstanceRunning(*value);
    return std::nullopt;
}

CommandOutcome WorldCommands::login(Arguments arguments)
{
    // The system's own words for a refused change.
    constexpr const char* failureDescription = "Operation not permitted";
    const CommandError usage = table->usageError("login");
    if (arguments.size() != 2) {
        return usage;
    }
    sim::SimLoginItems& loginItems = world.sim.loginItems;
    const std::string& what = arguments[0];
    const std::string& value = arguments[1];
    // Both subcommands take the same status words. One sets the status that holds now, the other
    // the status that a later successful register leaves.
    if (what == "status" || what == "after-register") {
        const std::optional<LoginItemStatus> status = loginStatus(value);
        if (!status) {
            return CommandError{"not a login-item status: " + value};
        }
        if (what == "status") {
            loginItems.setStatus(*status);
        } else {
            loginItems.setStatusAfterRegistration(*status);
        }
        return std::nullopt;
    }
    // The value is checked here, so that the lines below can read any word but their own as no
    // failure.
    if (what == "fail" && (value == "register" || value == "unregister" || value == "none")) {
        const sim::SimLoginItems::Failure failure{failureDescription, std::nullopt};
        // Both failures are set every time, so the latest command replaces the one before: after
        // "login fail register", "login fail unregister" lets registering succeed again, and none
        // clears both.
        loginItems.setRegisterFailure(value == "register" ? std::optional(failure) : std::nullopt);
        loginItems.setUnregisterFailure(value == "unregister" ? std::optional(failure) : std::nullopt);
        return std::nullopt;
    }
    return usage;
}

CommandOutcome WorldCommands::updater(Arguments arguments)
{
    // The conditional tests the size before it reads either word, so a short command gives an
    // absent value and then the usage error.
    const std::optional<bool> value =
        arguments.size() == 2 && arguments[0] == "can-check" ? yesNo(arguments[1]) : std::nullopt;
    if (!value) {
        return table->usageError("updater");
    }
    world.sim.updateFramework.setCheckPossible(*value);
    return std::nullopt;
}

CommandOutcome WorldCommands::alert(Arguments arguments)
{
    // More buttons than any alert has; the bound only keeps the answer an int.
    constexpr std::uint64_t maxButton = 1000;
    const std::optional<std::uint64_t> button =
        arguments.size() == 2 && arguments[0] == "answer" ? parseUnsigned(arguments[1]) : std::nullopt;
    // Buttons count from 1, so 0 is refused; it would otherwise give a code below that of the
    // first button.
    if (!button || *button == 0 || *button > maxButton) {
        return table->usageError("alert");
    }
    // The subtraction turns the count from 1 into an offset: answer 1 queues
    // alertFirstButtonReturn itself, answer 3 the code two above it. The answer waits in the queue
    // until an alert takes it.
    world.sim.alerts.queueAnswer(platform::alertFirstButtonReturn + static_cast<int>(*button) - 1);
    return std::nullopt;
}

CommandOutcome WorldCommands::settingsPane(Arguments arguments)
{
    if (arguments.size() != 1 || (arguments[0] != "ok" && arguments[0] != "fail")) {
        return table->usageError("settings-pane");
    }
    world.sim.workspace.setOpenURLSucceeds(arguments[0] == "ok");
    return std::nullopt;
}

CommandOutcome WorldCommands::settingsApp(Arguments arguments)
{
    if (arguments.size() != 1 || (arguments[0] != "present" && arguments[0] != "missing")) {
        return table->usageError("settings-app");
    }
    // Goes through World, which knows the identifier and the location that the workspace has to be
    // told.
    world.setSettingsApplicationPresent(arguments[0] == "present");
    return std::nullopt;
}

CommandOutcome WorldCommands::locale(Arguments arguments)
{
    if (arguments.size() != 1 || arguments[0].empty()) {
        return table->usageError("locale");
    }
    // The name goes to the percent formatter as typed; only an empty one is refused here.
    world.sim.percentFormatter.setLocale(arguments[0]);
    return std::nullopt;
}

CommandOutcome WorldCommands::os(Arguments arguments)
{
    // Far beyond any release; the bound only keeps the value an int.
    constexpr std::uint64_t maxMajor = 1000;
    const std::optional<std::uint64_t> major = arguments.size() == 1 ? parseUnsigned(arguments[0]) : std::nullopt;
    // There is no lower bound: an unsigned parse gives no negative value, and 0 is accepted.
    if (!major || *major > maxMajor) {
        return table->usageError("os");
    }
    world.sim.application.setOSMajorVersion(static_cast<int>(*major));
    return std::nullopt;
}

} // namespace lumeno::simulator
