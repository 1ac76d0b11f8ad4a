/*
 * Connects the simulated platform to two logs and offers the changes to the world that take more
 * than one plain call. Display calls arrive through the I/O observer, while the outward actions of
 * five services pass through record, which drops or rewrites some before storing them. The
 * callbacks hold a pointer to this object, so it must stay where it was built.
 */
#include "simulator/World.h"

#include "app/AppDelegate.h"
#include "platform/sim/SimWindow.h"
#include "setup/SetupWindowController.h"

namespace lumeno::simulator {

namespace {
constexpr platform::ProcessID otherInstanceProcessID = 4343;
} // namespace

World::World()
{
    sim.displays.setIoObserver([this](const sim::SimDisplays::IoEvent& event) {
        ioRecords.push_back({sim.scheduler.now(), event});
    });
    // Each service gets a copy of the same callable, so the actions of all five land in one list
    // in the order they are reported.
    auto observer = [this](const sim::SimOutwardAction& action) { record(action); };
    sim.workspace.onOutwardAction = observer;
    sim.accessibility.onOutwardAction = observer;
    sim.loginItems.onOutwardAction = observer;
    sim.application.onOutwardAction = observer;
    sim.updateFramework.onOutwardAction = observer;

    setOtherInstanceRunning(false);
    setSettingsApplicationPresent(true);
}

AppDelegate* World::delegate() const
{
    return dynamic_cast<AppDelegate*>(sim.application.currentDelegate());
}

sim::SimWindow* World::setupWindow() const
{
    const AppDelegate* app = delegate();
    SetupWindowController* controller = app ? app->currentSetupWindow() : nullptr;
    return controller ? dynamic_cast<sim::SimWindow*>(&controller->window()) : nullptr;
}

void World::setOtherInstanceRunning(bool running)
{
    const platform::ProcessID self = sim.processes.currentProcessID();
    // The whole list is passed, this process included: {self, 4343} for yes and {self} for no.
    sim.processes.setRunning(sim.bundle.identifier(), running ? std::vector{self, otherInstanceProcessID}
                                                              : std::vector{self});
}

void World::setSettingsApplicationPresent(bool present)
{
    sim.workspace.setApplication(settingsApplicationIdentifier,
                                 present ? std::optional<std::string>(settingsApplicationLocation) : std::nullopt);
}

void World::terminateFromOutside()
{
    // The flag is up only during the call, so record leaves out the terminate reported meanwhile
    // but keeps other actions the shutdown causes.
    terminatingFromOutside = true;
    sim.application.terminate();
    terminatingFromOutside = false;
}

void World::record(sim::SimOutwardAction action)
{
    using Kind = sim::SimOutwardAction::Kind;
    if (terminatingFromOutside && action.kind == Kind::terminate) {
        return;
    }
    // The program opens an application at the location the workspace gave
    // it; the settings application is the only one it looks up.
    if (action.kind == Kind::openApplication && action.subject == settingsApplicationLocation) {
        action.subject = settingsApplicationIdentifier;
    }
    actions.push_back(std::move(action));
}

} // namespace lumeno::simulator
