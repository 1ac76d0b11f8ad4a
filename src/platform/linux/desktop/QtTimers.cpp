/*
 * Hands out each repeating timer as a new QtTimer, not started until its addToMainRunLoop() is
 * called.
 */
#include "platform/linux/desktop/QtTimers.h"

#include "platform/linux/desktop/QtTimer.h"

namespace lumeno::platform {

std::unique_ptr<Timer> QtTimers::makeRepeatingTimer(Duration interval, Duration tolerance, std::function<void()> tick)
{
    return std::make_unique<QtTimer>(interval, tolerance, std::move(tick));
}

} // namespace lumeno::platform
