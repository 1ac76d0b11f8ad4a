#pragma once

#include "platform/Timers.h"
#include "platform/sim/SimScheduler.h"

#include <memory>
#include <vector>

namespace lumeno::sim {

// Repeating timers on the virtual clock. They fire exactly on their interval:
// the tolerance is recorded, not used, so tests stay exact.
class SimTimers final : public platform::Timers {
public:
    explicit SimTimers(SimScheduler& scheduler) : scheduler(scheduler) {}

    std::unique_ptr<platform::Timer> makeRepeatingTimer(platform::Duration interval, platform::Duration tolerance,
                                                        std::function<void()> tick) override;

    struct Info {
        platform::Duration interval;
        platform::Duration tolerance;
        bool scheduled;
        bool valid;
        int ticks;
    };
    // Every timer made so far, in creation order, as it stands now.
    std::vector<Info> timers() const;
    // Timers that are scheduled and still valid.
    std::size_t activeCount() const;

private:
    class SimTimer;
    struct Record;

    SimScheduler& scheduler;
    std::vector<std::shared_ptr<Record>> records;
};

} // namespace lumeno::sim
