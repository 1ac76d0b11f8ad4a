#include "platform/linux/handover/StepBindingKeys.h"

#include "platform/linux/KeyChannelEventTap.h"

namespace lumeno::platform::handover {

namespace {

// A key channel with nothing to read: the compositor runs `lumeno step`
// instead. It keeps the tap's state as a real channel does, so the
// program's start, disable and stop work the same way.
class StepBindingChannel final {
public:
    bool isValid() const { return valid; }
    bool isEnabled() const { return valid && enabled; }
    void enable(bool on) { enabled = on; }
    void invalidate() { valid = false; }
    void addSource() {}
    void removeSource() {}

private:
    bool valid = true;
    bool enabled = true;
};

} // namespace

std::unique_ptr<EventTap> StepBindingEventTaps::createTap(EventTapLocation location, EventTapPlacement placement,
                                                          EventTapOptions options, EventMask mask,
                                                          EventTapCallback callback, void* userInfo)
{
    if (std::unique_ptr<EventTap> tap = own.createTap(location, placement, options, mask, callback, userInfo)) {
        return tap;
    }
    if (!callback || !binding.isInUse()) {
        return nullptr;
    }
    return std::make_unique<KeyChannelEventTap<StepBindingChannel>>(std::make_shared<StepBindingChannel>());
}

} // namespace lumeno::platform::handover
