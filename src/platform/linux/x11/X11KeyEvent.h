#pragma once

#include "common/BrightnessDirection.h"
#include "platform/Events.h"

namespace lumeno::platform {

// A brightness key press or release from the X server, in the form the
// program decodes: a key-down or key-up with the virtual key code of the
// brightness key. X has no repeat flag: with detectable auto-repeat a held
// key is a run of presses closed by one release, which is exactly the shape
// the program's key sequence pairs up by itself.
class X11KeyEvent final : public Event {
public:
    X11KeyEvent(BrightnessDirection direction, bool isKeyDown) : direction(direction), isKeyDown(isKeyDown) {}

    EventType type() const override { return isKeyDown ? EventType::keyDown : EventType::keyUp; }
    std::int64_t integerValueField(EventField field) const override;
    std::optional<SystemDefinedEvent> systemDefined() const override { return std::nullopt; }

private:
    BrightnessDirection direction;
    bool isKeyDown;
};

} // namespace lumeno::platform
