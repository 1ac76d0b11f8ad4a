#pragma once

#include "platform/Application.h"

namespace lumeno::sim {

class SimApplication final : public platform::Application {
public:
    void setOSMajorVersion(int value) { osMajor = value; }

    void activate() override { ++activations; }
    void activateIgnoringOtherApps(bool ignoringOtherApps) override
    {
        ++legacyActivations;
        lastIgnoringOtherApps = ignoringOtherApps;
    }
    int osMajorVersion() const override { return osMajor; }
    void terminate() override { ++terminations; }

    int activationCount() const { return activations; }
    int legacyActivationCount() const { return legacyActivations; }
    bool lastIgnoredOtherApps() const { return lastIgnoringOtherApps; }
    int terminationCount() const { return terminations; }

private:
    int osMajor = 14;
    int activations = 0;
    int legacyActivations = 0;
    bool lastIgnoringOtherApps = false;
    int terminations = 0;
};

} // namespace lumeno::sim
