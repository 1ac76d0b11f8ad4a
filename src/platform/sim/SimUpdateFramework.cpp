/*
 * Turns every updater call made through a controller into a change of the shared framework: a
 * setting is overwritten or a counter raised, and a line is appended to the history. A
 * user-initiated check is also passed to the outward-action observer. Controllers keep no state of
 * their own, so several made by one framework share its settings, counts and history.
 */
#include "platform/sim/SimUpdateFramework.h"

namespace lumeno::sim {

class SimUpdaterController final : public platform::UpdaterController {
public:
    explicit SimUpdaterController(SimUpdateFramework& framework) : framework(framework) {}

    void setAutomaticallyChecksForUpdates(bool value) override
    {
        framework.automaticChecks = value;
        framework.history.push_back(value ? "automaticallyChecks=true" : "automaticallyChecks=false");
    }
    void setAutomaticallyDownloadsUpdates(bool value) override
    {
        framework.automaticDownloads = value;
        framework.history.push_back(value ? "automaticallyDownloads=true" : "automaticallyDownloads=false");
    }
    void startUpdater() override
    {
        ++framework.starts;
        framework.history.emplace_back("start");
    }
    bool canCheckForUpdates() const override { return framework.checkPossible; }
    void checkForUpdates() override
    {
        ++framework.checks;
        framework.history.emplace_back("check");
        // Reported last, so an observer that looks at the framework finds this check already
        // counted and recorded.
        framework.onOutwardAction({SimOutwardAction::Kind::checkForUpdates});
    }

private:
    // Not owned: the framework must outlive its controllers.
    SimUpdateFramework& framework;
};

std::unique_ptr<platform::UpdaterController> SimUpdateFramework::makeController()
{
    ++controllers;
    return std::make_unique<SimUpdaterController>(*this);
}

} // namespace lumeno::sim
