#pragma once

#include "platform/Platform.h"
#include "platform/Time.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimOutwardAction.h"
#include "platform/sim/SimPlatform.h"

#include <optional>
#include <string>
#include <vector>

namespace lumeno {
class AppDelegate;
}

namespace lumeno::sim {
class SimWindow;
}

namespace lumeno::simulator {

// The simulated world lumeno-sim plays, set to its documented defaults, with
// the records the printed sections need: every call the program made to the
// displays, stamped with virtual time, and every outward action in order.
class World {
public:
    // The identifier of the system's settings application, which the program
    // opens when the Accessibility pane's address fails.
    static constexpr const char* settingsApplicationIdentifier = "com.apple.systempreferences";
    static constexpr const char* settingsApplicationLocation = "/System/Applications/System Settings.app";

    struct IoRecord {
        platform::Duration time;
        sim::SimDisplays::IoEvent event;
    };

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    sim::SimPlatform sim;
    platform::Platform platform = sim.platform();

    // The running coordinator; null before launch and after the entry point
    // has returned.
    AppDelegate* delegate() const;
    // The setup window, while the coordinator holds one.
    sim::SimWindow* setupWindow() const;

    // Whether another process with Lumeno's identifier runs.
    void setOtherInstanceRunning(bool running);
    // Whether the system finds its settings application.
    void setSettingsApplicationPresent(bool present);

    // The system, not the program, ends the application: the request is not
    // one of the program's outward actions.
    void terminateFromOutside();

    const std::vector<IoRecord>& io() const { return ioRecords; }
    // Each with its subject as printed: an application by its identifier.
    const std::vector<sim::SimOutwardAction>& outwardActions() const { return actions; }

private:
    void record(sim::SimOutwardAction action);

    std::vector<IoRecord> ioRecords;
    std::vector<sim::SimOutwardAction> actions;
    bool terminatingFromOutside = false;
};

} // namespace lumeno::simulator
