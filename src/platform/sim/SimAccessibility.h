#pragma once

#include "platform/Accessibility.h"
#include "platform/sim/SimOutwardAction.h"

namespace lumeno::sim {

// The Accessibility permission of the simulated process. The user grants or
// revokes it with setTrusted; a prompt never grants it by itself.
class SimAccessibility final : public platform::Accessibility {
public:
    explicit SimAccessibility(bool trusted = false) : trusted(trusted) {}

    void setTrusted(bool value) { trusted = value; }

    // Hears every call of the prompting variant.
    SimOutwardActionObserver onOutwardAction = [](const SimOutwardAction&) {};

    bool isProcessTrusted() const override { return trusted; }

    bool isProcessTrustedWithPrompt() override
    {
        ++requests;
        onOutwardAction({SimOutwardAction::Kind::accessibilityPrompt});
        if (!trusted) {
            // The system shows its request only to a process that lacks access.
            ++prompts;
        }
        return trusted;
    }

    // Calls of the prompting variant, and the prompts they actually showed.
    int promptRequestCount() const { return requests; }
    int promptCount() const { return prompts; }

private:
    bool trusted;
    int requests = 0;
    int prompts = 0;
};

} // namespace lumeno::sim
