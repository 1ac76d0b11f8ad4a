/*
 * Turns a tap request into a key grab and remembers why the last attempt failed. A request without
 * a callback, or for keys the probe still finds taken, ends early; otherwise a channel is opened,
 * and its outcome updates the remembered failure and the probe, which steer the next retry.
 */
#include "platform/linux/x11/X11EventTaps.h"

#include "platform/linux/KeyChannelEventTap.h"
#include "platform/linux/x11/KeyGrabChannel.h"

#include <string>
#include <utility>

namespace lumeno::platform {

X11EventTaps::X11EventTaps(std::optional<std::string> displayName, XServerLink& link, Logger logger)
    : displayName(std::move(displayName)), logger(std::move(logger)), heldKeys(link)
{
}

std::unique_ptr<EventTap> X11EventTaps::createTap(EventTapLocation, EventTapPlacement, EventTapOptions options,
                                                  EventMask mask, EventTapCallback callback, void* userInfo)
{
    // Where the tap sits means nothing on X: a grab on the root window sees
    // the keys before any window does.
    if (!callback) {
        return nullptr;
    }
    // After any other failure, or once the probe stops reporting the keys as taken, the full open
    // below runs again.
    if (lastFailure == KeyGrabFailure::taken && heldKeys.stillTaken()) {
        return nullptr;
    }
    const TapReceiver receiver{.callback = callback,
                               .userInfo = userInfo,
                               .mask = mask,
                               .filters = options == EventTapOptions::activeFilter};
    KeyGrabChannel::OpenResult opened = KeyGrabChannel::open(displayName, receiver, logger);
    if (const auto* failure = std::get_if<KeyGrabFailure>(&opened)) {
        // Compares with the previous failure only: taken, taken, another reason, taken gives three
        // log lines.
        if (lastFailure != *failure) {
            logger.error(std::string("Cannot grab the brightness keys: ") + describe(*failure) + ".");
        }
        lastFailure = *failure;
        if (*failure == KeyGrabFailure::taken) {
            heldKeys.noteTaken();
        }
        return nullptr;
    }
    // Success clears both memories, so the same failure later is logged again.
    heldKeys.forget();
    lastFailure.reset();
    return std::make_unique<KeyChannelEventTap<KeyGrabChannel>>(std::move(std::get<std::shared_ptr<KeyGrabChannel>>(opened)));
}

} // namespace lumeno::platform
