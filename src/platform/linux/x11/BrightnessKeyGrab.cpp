/*
 * Holds passive X11 key grabs on a root window for as long as a BrightnessKeyGrab lives. acquire()
 * succeeds only as a whole: on a failure it releases what it got and returns a reason, which
 * describe() puts into words. The connection pointer marks who holds the grabs, and a move nulls
 * the source's. The connection is borrowed, never closed here, and must stay valid until the grab
 * is destroyed.
 */
#include "platform/linux/x11/BrightnessKeyGrab.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace lumeno::platform {

const char* describe(KeyGrabFailure failure)
{
    switch (failure) {
    case KeyGrabFailure::noServer:
        return "no X server answered";
    case KeyGrabFailure::taken:
        return "another program holds them (usually the desktop's own brightness handling)";
    case KeyGrabFailure::noKeys:
        return "the keyboard mapping has no XF86MonBrightnessUp or XF86MonBrightnessDown key";
    case KeyGrabFailure::serverError:
        return "the X server refused the grab";
    }
    return "unknown reason";
}

BrightnessKeyGrab::Result BrightnessKeyGrab::acquire(xcb_connection_t* connection, std::uint32_t rootWindow,
                                                     BrightnessKeyMap keys)
{
    // Without this check an empty map would send no request, meet no error and pass as a success.
    if (keys.empty()) {
        return KeyGrabFailure::noKeys;
    }
    // Sent together and checked afterwards: one round trip, not one per grab.
    std::vector<xcb_void_cookie_t> cookies;
    // A passive grab matches the exact modifier state, so each key is grabbed once per combination
    // of locks. Two key codes and four combinations, for instance, make eight requests.
    for (const std::uint8_t keyCode : keys.allKeyCodes()) {
        for (const std::uint16_t modifiers : keys.lockModifierCombinations()) {
            // The keyboard mode is synchronous: once a grabbed key is pressed, the server holds
            // back further keyboard events until the client allows them with xcb_allow_events.
            cookies.push_back(xcb_grab_key_checked(connection, 0, rootWindow, modifiers, keyCode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC));
        }
    }
    bool taken = false;
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, cookie),
                                                                               &std::free);
        // XCB_ACCESS means another client already grabbed this key with these modifiers; any other
        // error counts as refused.
        if (error) {
            (error->error_code == XCB_ACCESS ? taken : refused) = true;
        }
    }
    // On a broken connection xcb_request_check() can return null as it does on success, so the
    // connection is asked as well.
    if (taken || refused || xcb_connection_has_error(connection) != 0) {
        // Releases only what this client grabbed; the other client's grab stays.
        ungrab(connection, rootWindow, keys);
        // Where both kinds of error came up, `taken` is the one reported.
        return taken ? KeyGrabFailure::taken : KeyGrabFailure::serverError;
    }
    return BrightnessKeyGrab(connection, rootWindow, std::move(keys));
}

BrightnessKeyGrab::~BrightnessKeyGrab()
{
    // A moved-from grab has a null connection and nothing to release. On a broken connection no
    // request would get through, and the server drops a client's grabs when it disconnects.
    if (connection && xcb_connection_has_error(connection) == 0) {
        ungrab(connection, rootWindow, keyMap);
    }
}

BrightnessKeyGrab::BrightnessKeyGrab(BrightnessKeyGrab&& other) noexcept
    : connection(std::exchange(other.connection, nullptr)), rootWindow(other.rootWindow),
      keyMap(std::move(other.keyMap))
{
}

BrightnessKeyGrab& BrightnessKeyGrab::operator=(BrightnessKeyGrab&& other) noexcept
{
    if (this != &other) {
        // Takes over this object's old grabs, and its destructor releases them at the end of the
        // block.
        BrightnessKeyGrab released(std::move(*this));
        connection = std::exchange(other.connection, nullptr);
        rootWindow = other.rootWindow;
        keyMap = std::move(other.keyMap);
    }
    return *this;
}

void BrightnessKeyGrab::ungrab(xcb_connection_t* connection, std::uint32_t rootWindow, const BrightnessKeyMap& keys)
{
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint8_t keyCode : keys.allKeyCodes()) {
        for (const std::uint16_t modifiers : keys.lockModifierCombinations()) {
            cookies.push_back(xcb_ungrab_key_checked(connection, keyCode, rootWindow, modifiers));
        }
    }
    // Waited for, so that the keys are free once this returns: whoever
    // grabs them next (the desktop, a new tap of ours) must not be refused
    // by a release still on its way.
    for (const xcb_void_cookie_t cookie : cookies) {
        // The result is null when there was no error, which std::free accepts.
        std::free(xcb_request_check(connection, cookie));
    }
}

} // namespace lumeno::platform
