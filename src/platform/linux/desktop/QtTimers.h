#pragma once

#include "platform/Timers.h"

namespace lumeno::platform {

// Repeating timers on Qt's event loop. A timer with a tolerance is a coarse
// timer, which Qt may shift to coalesce wake-ups; one without is precise.
class QtTimers final : public Timers {
public:
    std::unique_ptr<Timer> makeRepeatingTimer(Duration interval, Duration tolerance,
                                              std::function<void()> tick) override;
};

} // namespace lumeno::platform
