/*
 * Asks the X server for the icon colour that a system tray publishes. The path is a chain of
 * blocking round trips: two names become atoms, the selection atom leads to the tray's window, and
 * that window's property holds the colour. A step that yields nothing ends the chain with no
 * value, so the caller needs a colour of its own to fall back on.
 */
#include "platform/linux/tray/TrayForeground.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace lumeno::platform {

namespace {

// xcb hands replies over to be freed by the caller.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> owned(Reply* reply)
{
    return XcbReply<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name)
{
    // The 0 lets the server create a name it does not know yet, so no atom here means a failed
    // request, not an absent tray.
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The screen the tray would be on: the one DISPLAY names.
int defaultScreen()
{
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // Zero means that DISPLAY could not be parsed. With ":0.1" the screen is 1 and the selection
    // asked for is _NET_SYSTEM_TRAY_S1.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    return screen;
}

} // namespace

std::optional<QColor> publishedTrayForeground()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_atom_t selection = atom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(defaultScreen()));
    const xcb_atom_t colours = atom(connection, "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_ATOM_NONE || colours == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto owner =
        owned(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // Four colours of three 16-bit channels each: normal, error, warning,
    // success. Icons that show a state take the first.
    const auto property = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, owner->owner, colours, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    // One colour of three 32-bit values, 12 bytes, is enough. A property of another type comes
    // back with no value and fails the length test.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 3 * 4) {
        return std::nullopt;
    }
    const auto* channels = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    QColor colour;
    colour.setRgba64(QRgba64::fromRgba64(static_cast<quint16>(channels[0]), static_cast<quint16>(channels[1]),
                                         static_cast<quint16>(channels[2]), 0xffff));
    return colour;
}

} // namespace lumeno::platform
