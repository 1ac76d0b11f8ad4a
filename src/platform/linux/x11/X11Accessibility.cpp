#include "platform/linux/x11/X11Accessibility.h"

#include "platform/linux/x11/XcbConnection.h"

namespace lumeno::platform {

bool X11Accessibility::isProcessTrusted() const
{
    if (session.isWayland() || !session.display) {
        return false;
    }
    // Asked afresh each time: a server that went away takes the keys with it.
    return XcbConnection::open(session.display).has_value();
}

} // namespace lumeno::platform
