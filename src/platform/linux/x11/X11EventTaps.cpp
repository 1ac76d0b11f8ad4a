#include "platform/linux/x11/X11EventTaps.h"

#include "platform/linux/x11/KeyGrabChannel.h"

#include <string>
#include <utility>

namespace lumeno::platform {

namespace {

class X11RunLoopSource final : public RunLoopSource {
public:
    explicit X11RunLoopSource(std::shared_ptr<KeyGrabChannel> channel) : channel(std::move(channel)) {}

    // Like the real run loop, the channel stays watched while a dropped
    // source is still on it; the source's reference is what keeps it there.
    ~X11RunLoopSource() override = default;

    void addToMainRunLoop() override
    {
        if (!onLoop) {
            onLoop = true;
            channel->addSource();
        }
    }

    void removeFromMainRunLoop() override
    {
        if (onLoop) {
            onLoop = false;
            channel->removeSource();
        }
    }

private:
    std::shared_ptr<KeyGrabChannel> channel;
    bool onLoop = false;
};

class X11EventTap final : public EventTap {
public:
    explicit X11EventTap(std::shared_ptr<KeyGrabChannel> channel) : channel(std::move(channel)) {}

    bool isValid() const override { return channel->isValid(); }
    void enable(bool enabled) override { channel->enable(enabled); }
    bool isEnabled() const override { return channel->isEnabled(); }
    void invalidate() override { channel->invalidate(); }

    std::unique_ptr<RunLoopSource> makeRunLoopSource(int) override
    {
        // The order among sources means nothing here: the channel is the
        // only reader of its own connection.
        if (!channel->isValid()) {
            return nullptr;
        }
        return std::make_unique<X11RunLoopSource>(channel);
    }

private:
    std::shared_ptr<KeyGrabChannel> channel;
};

} // namespace

X11EventTaps::X11EventTaps(std::optional<std::string> displayName, Logger logger)
    : displayName(std::move(displayName)), logger(std::move(logger))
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
    const TapReceiver receiver{.callback = callback,
                               .userInfo = userInfo,
                               .mask = mask,
                               .filters = options == EventTapOptions::activeFilter};
    KeyGrabChannel::OpenResult opened = KeyGrabChannel::open(displayName, receiver, logger);
    if (const auto* failure = std::get_if<KeyGrabFailure>(&opened)) {
        if (lastFailure != *failure) {
            logger.error(std::string("Cannot grab the brightness keys: ") + describe(*failure) + ".");
        }
        lastFailure = *failure;
        return nullptr;
    }
    lastFailure.reset();
    return std::make_unique<X11EventTap>(std::move(std::get<std::shared_ptr<KeyGrabChannel>>(opened)));
}

} // namespace lumeno::platform
