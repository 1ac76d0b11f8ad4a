#include "platform/linux/x11/X11KeyEvent.h"

namespace lumeno::platform {

std::int64_t X11KeyEvent::integerValueField(EventField field) const
{
    // The virtual key codes the program knows the brightness keys by.
    constexpr std::int64_t brightnessUpKeyCode = 144;
    constexpr std::int64_t brightnessDownKeyCode = 145;
    if (field != EventField::keyboardEventKeycode) {
        return 0;
    }
    return direction == BrightnessDirection::up ? brightnessUpKeyCode : brightnessDownKeyCode;
}

} // namespace lumeno::platform
