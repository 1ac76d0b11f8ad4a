#include "platform/linux/portal/PortalEventTaps.h"

#include "platform/linux/KeyChannelEventTap.h"
#include "platform/linux/portal/ShortcutKeyChannel.h"

#include <string>
#include <utility>

namespace lumeno::platform::portal {

PortalEventTaps::PortalEventTaps(GlobalShortcutsClient& client, Timers& timers, KeyRepeatRate rate, Logger logger)
    : client(client), logger(std::move(logger)), repeat(timers, rate)
{
    repeat.onKey = [this](BrightnessDirection direction, bool isKeyDown) {
        if (const std::shared_ptr<ShortcutKeyChannel> current = channel.lock()) {
            current->deliver(direction, isKeyDown);
        }
    };
}

PortalEventTaps::~PortalEventTaps()
{
    // No key-up goes out from here: the program is going too.
    repeat.onKey = [](BrightnessDirection, bool) {};
    // The channel may outlive us in a tap the program still holds.
    if (const std::shared_ptr<ShortcutKeyChannel> current = channel.lock()) {
        current->onStopped = [] {};
    }
}

std::unique_ptr<EventTap> PortalEventTaps::createTap(EventTapLocation, EventTapPlacement, EventTapOptions,
                                                     EventMask mask, EventTapCallback callback, void* userInfo)
{
    if (!callback) {
        return nullptr;
    }
    const ShortcutsState state = client.state();
    if (state != ShortcutsState::bound) {
        // One line per reason, not one per retry of the permission timer.
        if (lastRefusal != state) {
            logger.notice(std::string("No brightness key tap: the portal's shortcuts are ") + describe(state) + ".");
        }
        lastRefusal = state;
        return nullptr;
    }
    lastRefusal.reset();
    auto made = std::make_shared<ShortcutKeyChannel>(callback, userInfo, mask);
    // A newer tap replaces an older one: keys go to one place only, and a
    // key held through the old one is over.
    if (const std::shared_ptr<ShortcutKeyChannel> previous = channel.lock()) {
        previous->onStopped = [] {};
        previous->invalidate();
    }
    repeat.releaseAll();
    made->onStopped = [this] { repeat.releaseAll(); };
    channel = made;
    return std::make_unique<KeyChannelEventTap<ShortcutKeyChannel>>(std::move(made));
}

void PortalEventTaps::shortcutsStateChanged(ShortcutsState state)
{
    if (state == ShortcutsState::bound) {
        return;
    }
    // A key held while the shortcuts went away ends here, with its key-up.
    repeat.releaseAll();
    if (const std::shared_ptr<ShortcutKeyChannel> current = channel.lock()) {
        current->loseShortcuts();
    }
}

} // namespace lumeno::platform::portal
