#pragma once

#include "common/BrightnessDirection.h"
#include "platform/Time.h"
#include "platform/Timers.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace lumeno::platform::portal {

// The keyboard's auto-repeat: how long a key is held before it repeats, and
// how often it repeats then.
struct KeyRepeatRate {
    Duration delay;
    Duration interval;
    bool repeats = true;

    friend bool operator==(const KeyRepeatRate&, const KeyRepeatRate&) = default;
};

// What a desktop does when it says nothing: 600 ms, then 25 per second.
inline constexpr KeyRepeatRate fallbackKeyRepeat{std::chrono::milliseconds(600), std::chrono::milliseconds(40), true};

// Turns a shortcut's activation and deactivation into a held key: one
// key-down at once, repeated key-downs at the keyboard's rate while it is
// held, one key-up at the end. Desktops differ in how often they repeat an
// activation (once per press on some, at their own rate on others), so
// every activation of the key already held is ignored and the rate is ours
// (on a keyboard without repeat, each activation is a tap of its own). A
// second key pressed while one is held ends the first, as a keyboard does.
//
// Not every desktop says when a shortcut is let go (kglobalaccel's
// invokeShortcut only activates), so a hold also ends by itself after
// `keyDownsPerHold` key-downs: as many as take the brightness from one end
// to the other, a sixteenth at a time, so the level has reached its end by
// then whatever it started from, and no hold runs on for ever.
class HeldKeyRepeat {
public:
    using KeyHandler = std::function<void(BrightnessDirection direction, bool isKeyDown)>;

    static constexpr int keyDownsPerHold = 16;

    HeldKeyRepeat(Timers& timers, KeyRepeatRate rate);
    HeldKeyRepeat(const HeldKeyRepeat&) = delete;
    HeldKeyRepeat& operator=(const HeldKeyRepeat&) = delete;

    // Takes effect with the next press.
    void setRate(KeyRepeatRate newRate) { rate = newRate; }
    const KeyRepeatRate& currentRate() const { return rate; }

    void press(BrightnessDirection direction);
    // A release of a key that is not held (a late or foreign one) is dropped.
    void release(BrightnessDirection direction);
    // Ends a held key with its key-up, as when the shortcuts go away.
    void releaseAll();

    std::optional<BrightnessDirection> heldKey() const { return held; }

    KeyHandler onKey = [](BrightnessDirection, bool) {};

private:
    void startTimer(Duration interval);
    void tick();

    Timers& timers;
    KeyRepeatRate rate;
    std::optional<BrightnessDirection> held;
    bool repeating = false; // past the first delay
    int keyDowns = 0;       // of the hold under way
    std::unique_ptr<Timer> timer;
};

} // namespace lumeno::platform::portal
