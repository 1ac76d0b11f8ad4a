#include "platform/linux/portal/HeldKeyRepeat.h"

#include <utility>

namespace lumeno::platform::portal {

HeldKeyRepeat::HeldKeyRepeat(Timers& timers, KeyRepeatRate rate) : timers(timers), rate(rate) {}

void HeldKeyRepeat::press(BrightnessDirection direction)
{
    // Without a repeat of ours, an activation of the key already down is a
    // new tap whose release never came, not the desktop's repeat.
    if (held == direction && rate.repeats) {
        return;
    }
    releaseAll();
    held = direction;
    repeating = false;
    keyDowns = 1;
    if (rate.repeats) {
        startTimer(rate.delay);
    }
    onKey(direction, true);
}

void HeldKeyRepeat::release(BrightnessDirection direction)
{
    if (held == direction) {
        releaseAll();
    }
}

void HeldKeyRepeat::releaseAll()
{
    if (timer) {
        timer->invalidate();
        timer.reset();
    }
    if (const std::optional<BrightnessDirection> released = std::exchange(held, std::nullopt)) {
        onKey(*released, false);
    }
}

void HeldKeyRepeat::startTimer(Duration interval)
{
    if (timer) {
        timer->invalidate();
    }
    // No tolerance: a repeat that drifts feels like a sticky key.
    timer = timers.makeRepeatingTimer(interval, Duration::zero(), [this] { tick(); });
    timer->addToMainRunLoop();
}

void HeldKeyRepeat::tick()
{
    if (!held) {
        return;
    }
    const BrightnessDirection direction = *held;
    if (!repeating) {
        repeating = true;
        if (rate.interval != rate.delay) {
            startTimer(rate.interval);
        }
    }
    onKey(direction, true);
    // Unless the key-down itself ended the hold (the tap went with it).
    if (++keyDowns >= keyDownsPerHold && held == direction) {
        releaseAll();
    }
}

} // namespace lumeno::platform::portal
