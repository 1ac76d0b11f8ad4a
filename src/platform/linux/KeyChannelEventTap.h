#pragma once

#include "platform/EventTaps.h"

#include <memory>
#include <utility>

namespace lumeno::platform {

// An event tap over a key channel: the tap's live half (the X11 key grab, the
// portal's shortcuts), shared by the tap and its run-loop sources. A Channel
// answers isValid, isEnabled, enable, invalidate, addSource and removeSource.
//
// Like the real run loop, the channel stays watched while a dropped source is
// still on it; the source's reference is what keeps it there.
template <typename Channel>
class KeyChannelRunLoopSource final : public RunLoopSource {
public:
    explicit KeyChannelRunLoopSource(std::shared_ptr<Channel> channel) : channel(std::move(channel)) {}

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
    std::shared_ptr<Channel> channel;
    bool onLoop = false;
};

template <typename Channel>
class KeyChannelEventTap final : public EventTap {
public:
    explicit KeyChannelEventTap(std::shared_ptr<Channel> channel) : channel(std::move(channel)) {}

    bool isValid() const override { return channel->isValid(); }
    void enable(bool enabled) override { channel->enable(enabled); }
    bool isEnabled() const override { return channel->isEnabled(); }
    void invalidate() override { channel->invalidate(); }

    std::unique_ptr<RunLoopSource> makeRunLoopSource(int) override
    {
        // The order among sources means nothing here: the channel is the only
        // reader of what feeds it.
        if (!channel->isValid()) {
            return nullptr;
        }
        return std::make_unique<KeyChannelRunLoopSource<Channel>>(channel);
    }

private:
    std::shared_ptr<Channel> channel;
};

} // namespace lumeno::platform
