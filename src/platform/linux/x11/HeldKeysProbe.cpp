#include "platform/linux/x11/HeldKeysProbe.h"

#include "platform/linux/x11/BrightnessKeyMap.h"
#include "platform/linux/x11/XServerLink.h"

#include <xcb/xcb.h>
// xcb_poll_for_reply: a reply, or the error of a checked request, only if it is in.
#include <xcb/xcbext.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace lumeno::platform {

namespace {

using ErrorPtr = std::unique_ptr<xcb_generic_error_t, decltype(&std::free)>;
using Clock = std::chrono::steady_clock;

// Waits until the connection has something to read or `until` passes.
void awaitInput(const XcbConnection& connection, Clock::time_point until)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) {
        return;
    }
    pollfd readable{.fd = connection.fileDescriptor(), .events = POLLIN, .revents = 0};
    ::poll(&readable, 1, static_cast<int>(left.count()));
}

} // namespace

void HeldKeysProbe::release(xcb_connection_t* raw, std::uint32_t root, std::uint8_t keyCode, std::uint16_t modifiers)
{
    // Waited for: the key tap grabs next, on a connection of its own, and
    // must not be refused by our own release still on its way.
    std::free(xcb_request_check(raw, xcb_ungrab_key_checked(raw, keyCode, root, modifiers)));
}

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
    release(raw, *root, keyCode, modifiers);
    return GrabAnswer::granted;
}

HeldKeysProbe::GrabAnswer HeldKeysProbe::look(const Combination& combination)
{
    XcbConnection* connection = link.connection();
    const std::optional<std::uint32_t> root = connection ? connection->rootWindow() : std::nullopt;
    if (!root) {
        return GrabAnswer::failed;
    }
    xcb_connection_t* raw = connection->get();
    // A grab has no reply: only a refusal is answered, at once. Asking xcb
    // to check it outright would cost a second request (a round trip of its
    // own after the grab), once per look for as long as the keys stay held.
    // So the grab goes out alone and the refusal is awaited briefly.
    const xcb_void_cookie_t grab = xcb_grab_key_checked(raw, 0, *root, combination.modifiers, combination.keyCode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // xcb hands the answer out once.
    const auto answer = [&]() -> std::optional<GrabAnswer> {
        void* reply = nullptr;
        xcb_generic_error_t* raised = nullptr;
        if (xcb_poll_for_reply(raw, grab.sequence, &reply, &raised) == 0) {
            return std::nullopt;
        }
        std::free(reply);
        const ErrorPtr error(raised, &std::free);
        if (error) {
            return error->error_code == XCB_ACCESS ? GrabAnswer::taken : GrabAnswer::failed;
        }
        return connection->hasError() ? GrabAnswer::failed : GrabAnswer::granted;
    };
    std::optional<GrabAnswer> answered;
    const Clock::time_point giveUp = Clock::now() + refusalWait;
    if (connection->flush()) {
        while (!(answered = answer()) && !connection->hasError() && Clock::now() < giveUp) {
            awaitInput(*connection, giveUp);
        }
    }
    if (connection->hasError()) {
        return GrabAnswer::failed;
    }
    if (answered == GrabAnswer::taken) {
        return GrabAnswer::taken;
    }
    // Granted, or no refusal yet (a slow server). Either way a grab of ours
    // may stand, and the waited release lets go of it; releasing a grab we
    // never got leaves the other client's alone. Since the server answers
    // in order, the grab's answer is in once the release is.
    release(raw, *root, combination.keyCode, combination.modifiers);
    if (!answered) {
        answered = answer();
    }
    return answered.value_or(GrabAnswer::failed);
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
    const GrabAnswer answer = look(combination);
    // The link counted the mapping changes sent before the grab went out.
    if (answer == GrabAnswer::taken && link.mappingChanges() == combination.mapping) {
        return true;
    }
    held.reset();
    return false;
}

} // namespace lumeno::platform
