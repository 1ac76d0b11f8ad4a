/*
 * Talks to an X server over one xcb connection: fakes key input through XTest, collects the key
 * events of a window of its own, and takes or drops passive grabs on the root window. The
 * constructor opens connection and window, and connected() tells whether that worked. Key events
 * wait in xcb's queue until windowReceived() or windowKeys() moves them into a list that only
 * grows. Grabs and mapping changes wait for the server's answer, while typed keys are only
 * flushed.
 */
#include "TestXClient.h"


#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>

namespace lumeno::testing {

namespace {

// xcb hands out replies, events and errors from malloc, so they must go back through free and not
// delete.
struct FreeWithFree {
    void operator()(void* memory) const { std::free(memory); }
};

} // namespace

TestXClient::TestXClient(const std::string& displayName, Focus focus)
{
    int screenNumber = 0;
    connection = xcb_connect(displayName.c_str(), &screenNumber);
    // xcb_connect returns an object even on failure, so the error has to be asked for; window then
    // stays 0.
    if (xcb_connection_has_error(connection) != 0) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 200, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(connection, window);
    // Without a window manager nobody else hands out the focus.
    if (focus == Focus::take) {
        // The server refuses focus to a window that is not viewable, so the map request has to go
        // first.
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    }
    // Waiting for any reply proves the server has handled the requests before it, so window and
    // focus are settled on return.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

TestXClient::~TestXClient()
{
    xcb_disconnect(connection);
}

bool TestXClient::connected() const
{
    // A nonzero window shows the constructor got through; the second check notices a connection
    // lost since.
    return window != 0 && xcb_connection_has_error(connection) == 0;
}

std::optional<std::uint8_t> TestXClient::keyCodeOf(std::uint32_t keysym)
{
    // A new symbol table for each call, so mapping changes made in between are seen.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    const std::unique_ptr<xcb_keycode_t, FreeWithFree> codes(xcb_key_symbols_get_keycode(symbols, keysym));
    xcb_key_symbols_free(symbols);
    // The returned array ends with XCB_NO_SYMBOL, so finding that first means no key carries the
    // keysym.
    if (!codes || *codes == XCB_NO_SYMBOL) {
        return std::nullopt;
    }
    return *codes;
}

void TestXClient::press(std::uint8_t keyCode)
{
    xcb_test_fake_input(connection, XCB_KEY_PRESS, keyCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // xcb buffers requests; without the flush the press could stay unsent while a test waits for
    // its effect.
    xcb_flush(connection);
}

void TestXClient::release(std::uint8_t keyCode)
{
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, keyCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

void TestXClient::tap(std::uint8_t keyCode)
{
    press(keyCode);
    release(keyCode);
}

void TestXClient::readEvents()
{
    while (true) {
        // Polling never blocks: null means nothing is queued or the connection broke, and both end
        // the loop.
        const std::unique_ptr<xcb_generic_event_t, FreeWithFree> event(xcb_poll_for_event(connection));
        if (!event) {
            return;
        }
        // The top bit marks events sent by another client's SendEvent; masking it turns 0x82 into
        // 2, a plain key press.
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            received.push_back({key->detail, type == XCB_KEY_PRESS});
        }
    }
}

bool TestXClient::windowReceived(ReceivedKey key)
{
    readEvents();
    return std::find(received.begin(), received.end(), key) != received.end();
}

const std::vector<TestXClient::ReceivedKey>& TestXClient::windowKeys()
{
    readEvents();
    return received;
}

bool TestXClient::grabKey(std::uint8_t keyCode, std::uint16_t modifiers)
{
    // The checked request waits for the server's verdict; a grab of the same combination by
    // another client comes back as an error.
    const std::unique_ptr<xcb_generic_error_t, FreeWithFree> error(xcb_request_check(
        connection, xcb_grab_key_checked(connection, 0, root, modifiers, keyCode, XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC)));
    return !error;
}

void TestXClient::ungrabKey(std::uint8_t keyCode, std::uint16_t modifiers)
{
    // Waited for: the tap's next grab must find the key free.
    std::free(xcb_request_check(connection, xcb_ungrab_key_checked(connection, keyCode, root, modifiers)));
}

bool TestXClient::keyIsGrabbedElsewhere(std::uint8_t keyCode, std::uint16_t modifiers)
{
    // Probes by trying the grab and undoing it. Use it only for combinations this client does not
    // hold itself, as the ungrab would drop that grab too.
    if (!grabKey(keyCode, modifiers)) {
        return true;
    }
    ungrabKey(keyCode, modifiers);
    return false;
}

void TestXClient::setKeySymbol(std::uint8_t keyCode, std::uint32_t keysym)
{
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeWithFree> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, keyCode, 1), nullptr));
    const int perKeyCode = mapping ? mapping->keysyms_per_keycode : 1;
    // Keeps the server's row width and clears the other levels: with 7 keysyms per key code, the
    // first is set and six become empty.
    std::vector<xcb_keysym_t> symbols(static_cast<std::size_t>(std::max(perKeyCode, 1)), XCB_NO_SYMBOL);
    symbols[0] = keysym;
    xcb_change_keyboard_mapping(connection, 1, keyCode, static_cast<std::uint8_t>(symbols.size()), symbols.data());
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::uint16_t TestXClient::modifierState()
{
    const std::unique_ptr<xcb_query_pointer_reply_t, FreeWithFree> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
    // A failed query gives 0, which looks the same as no modifier being active.
    return pointer ? pointer->mask : 0;
}

} // namespace lumeno::testing
