/*
 * Wraps an xcb connection so that it is owned as soon as xcb_connect returns and disconnected when
 * its owner goes. Opening yields a usable connection or nothing; later breakage shows through the
 * error check and flush.
 */
#include "platform/linux/x11/XcbConnection.h"

#include <xcb/xcb.h>

namespace lumeno::platform {

void XcbConnection::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

std::optional<XcbConnection> XcbConnection::open(const std::optional<std::string>& displayName)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName ? displayName->c_str() : nullptr, &screenNumber);
    // xcb hands out an error object even when it fails, and it must be freed.
    XcbConnection opened(connection, screenNumber);
    if (!connection || xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    return opened;
}

int XcbConnection::fileDescriptor() const
{
    return xcb_get_file_descriptor(connection.get());
}

bool XcbConnection::hasError() const
{
    return xcb_connection_has_error(connection.get()) != 0;
}

std::optional<std::uint32_t> XcbConnection::rootWindow() const
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // The screen list can only be walked, so the index counts up to the number xcb_connect
    // reported: with two screens, number 1 matches on the second pass and number 2 ends in
    // nullopt.
    for (int index = 0; screens.rem > 0; xcb_screen_next(&screens), ++index) {
        if (index == screenNumber) {
            return screens.data->root;
        }
    }
    return std::nullopt;
}

bool XcbConnection::flush() const
{
    return xcb_flush(connection.get()) > 0;
}

} // namespace lumeno::platform
