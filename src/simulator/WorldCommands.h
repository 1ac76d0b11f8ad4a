#pragma once

#include "simulator/CommandTable.h"

namespace lumeno::simulator {

class World;

// The commands that set up the world around the program: displays, the
// display service, permission, the bundle, the user default, the login-item
// service, the updater, alerts, the settings, locale and system version. They
// are allowed before and after launch.
class WorldCommands {
public:
    explicit WorldCommands(World& world) : world(world) {}
    WorldCommands(const WorldCommands&) = delete;
    WorldCommands& operator=(const WorldCommands&) = delete;

    void addTo(CommandTable& table);

private:
    using Arguments = CommandTable::Arguments;

    CommandOutcome display(Arguments arguments);
    CommandOutcome displays(Arguments arguments);
    CommandOutcome service(Arguments arguments);
    CommandOutcome trusted(Arguments arguments);
    CommandOutcome tapCreate(Arguments arguments);
    CommandOutcome bundle(Arguments arguments);
    CommandOutcome home(Arguments arguments);
    CommandOutcome defaults(Arguments arguments);
    CommandOutcome otherInstance(Arguments arguments);
    CommandOutcome login(Arguments arguments);
    CommandOutcome updater(Arguments arguments);
    CommandOutcome alert(Arguments arguments);
    CommandOutcome settingsPane(Arguments arguments);
    CommandOutcome settingsApp(Arguments arguments);
    CommandOutcome locale(Arguments arguments);
    CommandOutcome os(Arguments arguments);

    World& world;
    const CommandTable* table = nullptr;
};

} // namespace lumeno::simulator
