#pragma once

#include "platform/Updater.h"
#include "platform/sim/SimOutwardAction.h"

#include <string>
#include <vector>

namespace lumeno::sim {

// The update framework of the simulated world. Its controllers report here,
// so everything they were asked is visible in one place.
class SimUpdateFramework final : public platform::UpdateFramework {
public:
    // The two settings as the framework keeps them between launches.
    void setAutomaticallyChecks(bool value) { automaticChecks = value; }
    void setAutomaticallyDownloads(bool value) { automaticDownloads = value; }
    bool automaticallyChecks() const { return automaticChecks; }
    bool automaticallyDownloads() const { return automaticDownloads; }

    // What the framework answers when asked whether a check can begin. It is
    // answered as set, started or not, so that a caller's own guard shows.
    void setCheckPossible(bool value) { checkPossible = value; }

    // Hears every user-initiated check.
    SimOutwardActionObserver onOutwardAction = [](const SimOutwardAction&) {};

    int controllerCount() const { return controllers; }
    int startCount() const { return starts; }
    // User-initiated checks the framework was asked for.
    int checkCount() const { return checks; }
    // Every controller call in order, e.g. "automaticallyChecks=false",
    // "automaticallyDownloads=false", "start", "check".
    const std::vector<std::string>& calls() const { return history; }

    std::unique_ptr<platform::UpdaterController> makeController() override;

private:
    friend class SimUpdaterController;

    bool automaticChecks = true;
    bool automaticDownloads = true;
    bool checkPossible = true;
    int controllers = 0;
    int starts = 0;
    int checks = 0;
    std::vector<std::string> history;
};

} // namespace lumeno::sim
