/*
 * Keeps one connection and repairs it on demand: each question drains pending events, drops the
 * connection if an error shows, and then tries to open a new one.
 */
#include "platform/linux/x11/XServerLink.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace lumeno::platform {

bool XServerLink::isAnswering()
{
    return connection() != nullptr;
}

XcbConnection* XServerLink::connection()
{
    if (current) {
        readPending();
    }
    if (current && current->hasError()) {
        current.reset();
    }
    if (!current) {
        current = XcbConnection::open(displayName);
    }
    return current ? &*current : nullptr;
}

void XServerLink::readPending()
{
    // Reading is what tells xcb that the server closed the socket.
    while (xcb_generic_event_t* event = xcb_poll_for_event(current->get())) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // Bit 0x80 marks an event sent by a client; with it masked off, 0xA2 and 0x22 both count
        // as mapping changes.
        if ((event->response_type & 0x7F) == XCB_MAPPING_NOTIFY) {
            ++mappings;
        }
    }
}

} // namespace lumeno::platform
