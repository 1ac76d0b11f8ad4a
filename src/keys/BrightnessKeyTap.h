#pragma once

#include "common/BrightnessDirection.h"
#include "keys/BrightnessKeySequence.h"
#include "platform/Accessibility.h"
#include "platform/EventTaps.h"
#include "platform/Events.h"
#include "platform/Logging.h"
#include "platform/MainQueue.h"

#include <functional>
#include <memory>
#include <string>

namespace lumeno {

// Takes the brightness keys out of the session's event stream while the
// application handles them. Both forms a brightness press can arrive in
// (virtual key codes, and system-defined auxiliary control buttons) become
// key-downs and key-ups of a direction; the key sequence decides which of
// them are swallowed. Every other event passes untouched.
//
// The installed tap refers back to this object without owning it, so the
// object neither copies nor moves, and its owner stops it before letting it go.
// Main thread only.
class BrightnessKeyTap {
public:
    using KeyDownHandler = BrightnessKeySequence::KeyDownHandler;
    using PermissionLostHandler = std::function<void()>;

    // Key-down, key-up and system-defined events.
    static constexpr platform::EventMask brightnessKeyEventMask =
        platform::eventMaskBit(platform::EventType::keyDown) | platform::eventMaskBit(platform::EventType::keyUp) |
        platform::eventMaskBit(platform::EventType::systemDefined);
    static_assert(brightnessKeyEventMask == 0x4C00);

    struct Environment {
        platform::EventTaps& eventTaps;
        platform::Accessibility& accessibility;
        platform::MainQueue& mainQueue;
        platform::LogSink& logSink;
        std::string bundleIdentifier;
    };

    explicit BrightnessKeyTap(const Environment& environment);
    // Stops the tap if the owner has not, so that it cannot call into a
    // destroyed object.
    ~BrightnessKeyTap();
    BrightnessKeyTap(const BrightnessKeyTap&) = delete;
    BrightnessKeyTap& operator=(const BrightnessKeyTap&) = delete;

    // True when the tap is installed and enabled. Without Accessibility
    // access it stops the tap and answers false. A tap that is still valid is
    // only re-enabled.
    bool start();
    // Disables, invalidates and removes the tap, if any, and forgets every
    // half-finished press.
    void stop();

    // The installed tap, or null. The owner counts the key tap as active when
    // it is present, valid and enabled.
    const platform::EventTap* installedTap() const { return tap.get(); }

    // What the platform calls for each event; `userInfo` is the key tap.
    // Returns the event to let it pass, or null to swallow it.
    static platform::Event* eventTapCallback(platform::EventTapProxy* proxy, platform::EventType type,
                                             platform::Event* event, void* userInfo);

private:
    // True means swallow.
    bool handleEvent(platform::EventType type, const platform::Event* event);

    platform::EventTaps& eventTaps;
    platform::Accessibility& accessibility;
    platform::MainQueue& mainQueue;
    platform::Logger logger;

public:
    // Asked once per new press and again on each repeat of a handled one;
    // true means the press is handled and its events are swallowed.
    KeyDownHandler onKeyDown = [](BrightnessDirection) { return false; };
    // The system disabled the tap and it could not be brought back.
    PermissionLostHandler onPermissionLost = [] {};

private:
    // Both present or both absent outside start().
    std::unique_ptr<platform::EventTap> tap;
    std::unique_ptr<platform::RunLoopSource> source;
    BrightnessKeySequence sequence;
};

} // namespace lumeno
