/*
 * Builds repeating timers on the scheduler's virtual clock. Each timer shares its Record with the
 * factory's list, so timers() still reports timers that are gone. addToMainRunLoop() starts a
 * chain in which each firing schedules the next, and invalidate() or the timer's destruction ends
 * it for good.
 */
#include "platform/sim/SimTimers.h"

namespace lumeno::sim {

struct SimTimers::Record {
    platform::Duration interval;
    // Kept for timers() to report; it does not shift any firing.
    platform::Duration tolerance;
    std::function<void()> tick;
    bool scheduled = false;
    bool valid = true;
    int ticks = 0;
    // Set while a firing waits in the scheduler, so invalidate() knows what to cancel.
    std::optional<SimScheduler::TaskID> pending;
};

class SimTimers::SimTimer final : public platform::Timer {
public:
    SimTimer(SimScheduler& scheduler, std::shared_ptr<Record> record)
        : scheduler(scheduler), record(std::move(record))
    {
    }
    ~SimTimer() override { invalidate(); }

    void addToMainRunLoop() override
    {
        // A second start would run two chains of firings on one record.
        if (!record->valid || record->scheduled) {
            return;
        }
        record->scheduled = true;
        scheduleNext(scheduler, record, scheduler.now() + record->interval);
    }

    void invalidate() override
    {
        if (!record->valid) {
            return;
        }
        record->valid = false;
        // Frees the tick's captures now, because the record stays in the list.
        record->tick = nullptr;
        if (record->pending) {
            scheduler.cancel(*record->pending);
            record->pending.reset();
        }
    }

    bool isValid() const override { return record->valid; }

private:
    // Each due time builds on the previous one, not on the clock: interval 5 started at 0 fires at
    // 5, 10 and 15.
    static void scheduleNext(SimScheduler& scheduler, const std::shared_ptr<Record>& record, platform::Duration due)
    {
        record->pending = scheduler.scheduleAt(due, [&scheduler, weak = std::weak_ptr(record), due] {
            auto held = weak.lock();
            if (!held || !held->valid) {
                return;
            }
            held->pending.reset();
            ++held->ticks;
            // Scheduled before the tick runs: the tick may invalidate the timer.
            scheduleNext(scheduler, held, due + held->interval);
            // A copy, because a tick that invalidates its timer clears the stored function while
            // it runs.
            auto tick = held->tick;
            tick();
        });
    }

    SimScheduler& scheduler;
    std::shared_ptr<Record> record;
};

std::unique_ptr<platform::Timer> SimTimers::makeRepeatingTimer(platform::Duration interval,
                                                               platform::Duration tolerance,
                                                               std::function<void()> tick)
{
    auto record = std::make_shared<Record>();
    record->interval = interval;
    record->tolerance = tolerance;
    record->tick = std::move(tick);
    records.push_back(record);
    return std::make_unique<SimTimer>(scheduler, record);
}

std::vector<SimTimers::Info> SimTimers::timers() const
{
    std::vector<Info> result;
    for (const auto& r : records) {
        result.push_back({r->interval, r->tolerance, r->scheduled, r->valid, r->ticks});
    }
    return result;
}

std::size_t SimTimers::activeCount() const
{
    std::size_t count = 0;
    for (const auto& r : records) {
        // Invalidating leaves `scheduled` true, so both flags are needed.
        count += r->scheduled && r->valid ? 1 : 0;
    }
    return count;
}

} // namespace lumeno::sim
