/*
 * Installs a session event tap that picks brightness presses out of the key and system-defined
 * events and swallows those the application handles. start() creates or revives the tap, after
 * which the platform calls eventTapCallback() on the main thread; that forwards to handleEvent(),
 * where decode() reduces either event form to a direction and a down/up flag for the key sequence.
 * Notices that the system disabled the tap arrive through the same callback and lead back into
 * start(). stop() undoes the installation and works with or without a tap.
 */
#include "keys/BrightnessKeyTap.h"

#include <cstdint>
#include <optional>

namespace lumeno {

namespace {

// A decoded brightness key event.
struct BrightnessKey {
    BrightnessDirection direction;
    bool isKeyDown;
};

// Virtual key codes, matched exactly: 144 gives up, 145 gives down. Every other code gives
// nullopt, so ordinary typing, which also passes through this tap, is left alone.
std::optional<BrightnessDirection> directionOfKeyCode(std::int64_t keyCode)
{
    constexpr std::int64_t brightnessUpKeyCode = 144;
    constexpr std::int64_t brightnessDownKeyCode = 145;
    switch (keyCode) {
    case brightnessUpKeyCode:
        return BrightnessDirection::up;
    case brightnessDownKeyCode:
        return BrightnessDirection::down;
    default:
        return std::nullopt;
    }
}

std::optional<BrightnessKey> decodeKeyEvent(platform::EventType type, const platform::Event& event)
{
    const auto direction = directionOfKeyCode(event.integerValueField(platform::EventField::keyboardEventKeycode));
    if (!direction) {
        return std::nullopt;
    }
    return BrightnessKey{*direction, type == platform::EventType::keyDown};
}

// The brightness buttons among the auxiliary control buttons. The rest of
// data1, the repeat flag in bit 0 included, is not looked at: the key
// sequence tells repeats apart by itself.
std::optional<BrightnessKey> decodeSystemDefinedEvent(const platform::Event& event)
{
    constexpr std::int16_t auxiliaryControlButtons = 8;
    constexpr std::int64_t brightnessUpKeyType = 2;
    constexpr std::int64_t brightnessDownKeyType = 3;
    constexpr std::int64_t buttonDown = 0x0A;
    constexpr std::int64_t buttonUp = 0x0B;

    const std::optional<platform::SystemDefinedEvent> converted = event.systemDefined();
    if (!converted || converted->subtype != auxiliaryControlButtons) {
        return std::nullopt;
    }

    // The key type sits in bits 16 to 31 and the key state in bits 8 to 15. For data1 = 0x00020A00
    // the shifts give 2 and 0x0A: brightness up, pressed. 0x00030B00 gives 3 and 0x0B: brightness
    // down, released.
    const std::int64_t keyType = (converted->data1 & 0xFFFF0000) >> 16;
    BrightnessDirection direction{};
    if (keyType == brightnessUpKeyType) {
        direction = BrightnessDirection::up;
    } else if (keyType == brightnessDownKeyType) {
        direction = BrightnessDirection::down;
    } else {
        return std::nullopt;
    }

    const std::int64_t keyState = (converted->data1 & 0xFF00) >> 8;
    // Any other state is rejected rather than taken for a release, which would close a press still
    // open in the sequence.
    if (keyState != buttonDown && keyState != buttonUp) {
        return std::nullopt;
    }
    return BrightnessKey{direction, keyState == buttonDown};
}

std::optional<BrightnessKey> decode(platform::EventType type, const platform::Event* event)
{
    if (!event) {
        return std::nullopt;
    }
    switch (type) {
    case platform::EventType::keyDown:
    case platform::EventType::keyUp:
        return decodeKeyEvent(type, *event);
    case platform::EventType::systemDefined:
        return decodeSystemDefinedEvent(*event);
    default:
        return std::nullopt;
    }
}

} // namespace

BrightnessKeyTap::BrightnessKeyTap(const Environment& environment)
    : eventTaps(environment.eventTaps),
      accessibility(environment.accessibility),
      mainQueue(environment.mainQueue),
      logger(environment.logSink, environment.bundleIdentifier, "keys")
{
}

BrightnessKeyTap::~BrightnessKeyTap()
{
    stop();
}

bool BrightnessKeyTap::start()
{
    constexpr auto location = platform::EventTapLocation::session;
    constexpr auto placement = platform::EventTapPlacement::headInsert;
    // An active filter: swallowing the handled presses is the point.
    constexpr auto options = platform::EventTapOptions::activeFilter;
    constexpr int runLoopSourceOrder = 0;

    if (!accessibility.isProcessTrusted()) {
        // Access can be withdrawn while a tap is installed, so the old one is torn down here as
        // well, not just left unused.
        stop();
        return false;
    }

    if (tap && tap->isValid()) {
        tap->enable(true);
        return tap->isEnabled();
    }

    // Clears a tap that is no longer valid, its source and the sequence.
    stop();

    std::unique_ptr<platform::EventTap> createdTap =
        eventTaps.createTap(location, placement, options, brightnessKeyEventMask, &eventTapCallback, this);
    if (!createdTap) {
        return false;
    }
    std::unique_ptr<platform::RunLoopSource> createdSource = createdTap->makeRunLoopSource(runLoopSourceOrder);
    if (!createdSource) {
        // A tap nobody can hear from must not stay valid in the session.
        createdTap->invalidate();
        return false;
    }

    // The members are set only once both objects exist, so every failure above leaves tap and
    // source null, as stop() left them.
    tap = std::move(createdTap);
    source = std::move(createdSource);
    source->addToMainRunLoop();
    tap->enable(true);
    logger.notice("Brightness key tap enabled (virtual keys and system-defined keys).");
    return true;
}

void BrightnessKeyTap::stop()
{
    // The null checks let this run twice: the destructor calls it even after the owner has stopped
    // the tap.
    if (tap) {
        tap->enable(false);
        tap->invalidate();
    }
    if (source) {
        source->removeFromMainRunLoop();
    }
    source.reset();
    tap.reset();
    sequence.reset();
}

platform::Event* BrightnessKeyTap::eventTapCallback(platform::EventTapProxy*, platform::EventType type,
                                                    platform::Event* event, void* userInfo)
{
    if (!userInfo) {
        return event;
    }
    auto& keyTap = *static_cast<BrightnessKeyTap*>(userInfo);
    platform::requireMainThread(keyTap.mainQueue, "BrightnessKeyTap::eventTapCallback");
    return keyTap.handleEvent(type, event) ? nullptr : event;
}

bool BrightnessKeyTap::handleEvent(platform::EventType type, const platform::Event* event)
{
    if (type == platform::EventType::tapDisabledByTimeout || type == platform::EventType::tapDisabledByUserInput) {
        // A press that was open when the tap went deaf may have lost its
        // key-up; whatever follows starts afresh.
        sequence.reset();
        // With a tap that is still valid, start() merely re-enables it. False covers more than
        // lost access: the tap or its run loop source could not be created, or re-enabling had no
        // effect, and onPermissionLost runs for these too.
        if (!start()) {
            onPermissionLost();
        }
        return false;
    }

    const std::optional<BrightnessKey> key = decode(type, event);
    if (!key) {
        return false;
    }
    return sequence.handleKey(key->direction, key->isKeyDown, onKeyDown);
}

} // namespace lumeno
