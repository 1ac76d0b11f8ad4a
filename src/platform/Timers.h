#pragma once

#include "platform/Time.h"

#include <functional>
#include <memory>

namespace lumeno::platform {

// A repeating timer on the main run loop. It is created unscheduled: the
// first tick comes one interval after it is added. Destroying it invalidates it.
class Timer {
public:
    virtual ~Timer() = default;

    // Schedules it in the run loop's common modes, so that it also fires
    // while a menu is open or a modal panel runs.
    virtual void addToMainRunLoop() = 0;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

class Timers {
public:
    virtual ~Timers() = default;

    // `tolerance` lets the system fire that much later to coalesce wake-ups.
    virtual std::unique_ptr<Timer> makeRepeatingTimer(Duration interval, Duration tolerance,
                                                      std::function<void()> tick) = 0;
};

} // namespace lumeno::platform
