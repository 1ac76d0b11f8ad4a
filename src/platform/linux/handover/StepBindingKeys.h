#pragma once

#include "platform/Accessibility.h"
#include "platform/EventTaps.h"
#include "platform/linux/handover/StepBinding.h"

namespace lumeno::platform::handover {

// The event taps of a session whose keys may come through the compositor's
// own bindings: the session's own taps where they can be had, else, once the
// bindings are known to be there, a tap that stands for them. It delivers
// nothing: each press arrives as a step request, which the program takes
// as it takes a key press.
class StepBindingEventTaps final : public EventTaps {
public:
    StepBindingEventTaps(EventTaps& own, const StepBinding& binding) : own(own), binding(binding) {}

    std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                        EventTapOptions options, EventMask mask, EventTapCallback callback,
                                        void* userInfo) override;

private:
    EventTaps& own;
    const StepBinding& binding;
};

// Keyboard access on such a session: the session's own answer, or the
// compositor's bindings once a step request showed them.
class StepBindingAccessibility final : public Accessibility {
public:
    StepBindingAccessibility(Accessibility& own, const StepBinding& binding) : own(own), binding(binding) {}

    bool isProcessTrusted() const override { return own.isProcessTrusted() || binding.isInUse(); }
    bool isProcessTrustedWithPrompt() override { return own.isProcessTrustedWithPrompt() || binding.isInUse(); }

private:
    Accessibility& own;
    const StepBinding& binding;
};

} // namespace lumeno::platform::handover
