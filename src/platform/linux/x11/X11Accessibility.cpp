#include "platform/linux/x11/X11Accessibility.h"

namespace lumeno::platform {

bool X11Accessibility::isProcessTrusted() const
{
    if (session.isWayland() || !session.display) {
        return false;
    }
    // A server that went away takes the keys with it.
    return link.isAnswering();
}

} // namespace lumeno::platform
