#pragma once

#include "platform/Application.h"
#include "platform/sim/SimOutwardAction.h"

#include <functional>
#include <optional>

namespace lumeno::sim {

// The simulated application object. Its event loop is whatever the test or
// lumeno-sim hands it: run() delivers did-finish-launching, then calls that
// loop, which drives the simulation until it returns or the application
// terminates.
class SimApplication final : public platform::Application {
public:
    void setOSMajorVersion(int value) { osMajor = value; }
    void setEventLoop(std::function<void()> loop) { eventLoop = std::move(loop); }

    // Hears every activation and termination request.
    SimOutwardActionObserver onOutwardAction = [](const SimOutwardAction&) {};

    // The user opens the running application again; returns the delegate's answer.
    std::optional<bool> reopen(bool hasVisibleWindows = false);
    // The last window closed; returns the delegate's answer.
    std::optional<bool> lastWindowClosed();

    void setDelegate(platform::ApplicationDelegate* value) override { delegate = value; }
    void setActivationPolicy(platform::ActivationPolicy value) override { policy = value; }
    void run() override;
    void terminate() override;

    void activate() override
    {
        ++activations;
        onOutwardAction({SimOutwardAction::Kind::activate});
    }
    void activateIgnoringOtherApps(bool ignoringOtherApps) override
    {
        ++legacyActivations;
        onOutwardAction({SimOutwardAction::Kind::activateIgnoringOtherApps});
        lastIgnoringOtherApps = ignoringOtherApps;
    }
    int osMajorVersion() const override { return osMajor; }

    platform::ApplicationDelegate* currentDelegate() const { return delegate; }
    std::optional<platform::ActivationPolicy> activationPolicy() const { return policy; }
    bool isRunning() const { return running; }
    bool hasTerminated() const { return terminated; }
    int terminateCount() const { return terminateRequests; }
    int activationCount() const { return activations; }
    int legacyActivationCount() const { return legacyActivations; }
    bool lastIgnoredOtherApps() const { return lastIgnoringOtherApps; }

private:
    platform::ApplicationDelegate* delegate = nullptr;
    std::optional<platform::ActivationPolicy> policy;
    std::function<void()> eventLoop;
    bool running = false;
    bool terminated = false;
    int terminateRequests = 0;
    int osMajor = 14;
    int activations = 0;
    int legacyActivations = 0;
    bool lastIgnoringOtherApps = false;
};

} // namespace lumeno::sim
