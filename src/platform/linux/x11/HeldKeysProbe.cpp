#include "platform/linux/x11/HeldKeysProbe.h"

#include "platform/linux/x11/BrightnessKeyMap.h"
#include "platform/linux/x11/XServerLink.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace lumeno::platform {

namespace {

using ErrorPtr = std::unique_ptr<xcb_generic_error_t, decltype(&std::free)>;

} // namespace

HeldKeysProbe::GrabAnswer HeldKeysProbe::tryGrab(std::uint8_t keyCode, std::uint16_t modifiers)
{
    XcbConnection* connection = link.connection();
    const std::optional<std::uint32_t> root = connection ? connection->rootWindow() : std::nullopt;
    if (!root) {
        return GrabAnswer::failed;
    }
    xcb_connection_t* raw = connection->get();
    const ErrorPtr error(xcb_request_check(raw, xcb_grab_key_checked(raw, 0, *root, modifiers, keyCode,
                                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
                         &std::free);
    if (error) {
        return error->error_code == XCB_ACCESS ? GrabAnswer::taken : GrabAnswer::failed;
    }
    if (connection->hasError()) {
        return GrabAnswer::failed;
    }
    // Waited for: the key tap grabs next, on a connection of its own, and
    // must not be refused by our own release still on its way.
    std::free(xcb_request_check(raw, xcb_ungrab_key_checked(raw, keyCode, *root, modifiers)));
    return GrabAnswer::granted;
}

void HeldKeysProbe::noteTaken()
{
    held.reset();
    XcbConnection* connection = link.connection();
    if (!connection) {
        return;
    }
    const std::optional<BrightnessKeyMap> keys = BrightnessKeyMap::read(connection->get());
    if (!keys) {
        return;
    }
    const std::uint64_t mapping = link.mappingChanges();
    for (const std::uint8_t keyCode : keys->allKeyCodes()) {
        for (const std::uint16_t modifiers : keys->lockModifierCombinations()) {
            switch (tryGrab(keyCode, modifiers)) {
            case GrabAnswer::taken:
                held = Combination{.keyCode = keyCode, .modifiers = modifiers, .mapping = mapping};
                return;
            case GrabAnswer::failed:
                return;
            case GrabAnswer::granted:
                break;
            }
        }
    }
}

bool HeldKeysProbe::stillTaken()
{
    if (!held) {
        return false;
    }
    const Combination combination = *held;
    const GrabAnswer answer = tryGrab(combination.keyCode, combination.modifiers);
    // The link counted the mapping changes sent before the grab went out.
    if (answer == GrabAnswer::taken && link.mappingChanges() == combination.mapping) {
        return true;
    }
    held.reset();
    return false;
}

} // namespace lumeno::platform
