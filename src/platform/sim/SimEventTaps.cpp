/*
 * Plays the system's side of event taps: createTap adds one shared record per tap, the tap and
 * source objects handed out change that record, and deliver and disableTaps walk the records in
 * creation order. A tap hears nothing until a source made from it is added to the main run loop.
 * Callbacks run synchronously inside those two walks and may create or drop taps, so each walk
 * fixes its count first and holds the record it is working on. Nothing here locks, so the calls
 * must not overlap across threads.
 */
#include "platform/sim/SimEventTaps.h"

#include "platform/sim/SimEvent.h"

#include <algorithm>

namespace lumeno::sim {

struct SimEventTaps::TapRecord {
    SimEventTaps::TapState state;
    platform::EventTapCallback callback;
    void* userInfo;

    // A dropped tap still counts while a source of it is on the run loop: held false with
    // sourcesOnRunLoop 1 gives true.
    bool exists() const { return state.held || state.sourcesOnRunLoop > 0; }
    // Leaves `enabled` out, so callers test it themselves. Validity has to be tested here because
    // invalidating a tap does not lower its source count.
    bool isScheduled() const { return state.valid && state.sourcesOnRunLoop > 0; }
    bool receives(platform::EventType type) const
    {
        const auto bit = static_cast<std::uint32_t>(type);
        // A type of 64 or more has no bit in the mask, so the range test must come before
        // eventMaskBit is used.
        return isScheduled() && state.enabled && bit < 64 && (state.mask & platform::eventMaskBit(type)) != 0;
    }
};

// Taps and sources keep the world alive, so that their order of destruction
// against SimEventTaps does not matter.
struct SimEventTaps::World {
    bool tapCreationFails = false;
    bool sourceCreationFails = false;
    // Never shrinks: indices stay stable while a callback creates taps.
    std::vector<std::shared_ptr<TapRecord>> records;
};

namespace {

using TapRecord = SimEventTaps::TapRecord;

class SimRunLoopSource final : public platform::RunLoopSource {
public:
    explicit SimRunLoopSource(std::shared_ptr<TapRecord> record) : record(std::move(record)) {}

    // The run loop keeps a source it holds, as the real one does: a source
    // dropped without being removed goes on feeding its tap.
    ~SimRunLoopSource() override = default;

    void addToMainRunLoop() override
    {
        // The flag makes the count one of sources, not of calls: adding the same source twice
        // raises it once.
        if (!onRunLoop) {
            onRunLoop = true;
            ++record->state.sourcesOnRunLoop;
        }
    }

    void removeFromMainRunLoop() override
    {
        // Removing a source that is not on the run loop changes nothing, which keeps the count
        // from falling below zero.
        if (onRunLoop) {
            onRunLoop = false;
            --record->state.sourcesOnRunLoop;
        }
    }

private:
    std::shared_ptr<TapRecord> record;
    bool onRunLoop = false;
};

class SimEventTap final : public platform::EventTap {
public:
    SimEventTap(std::shared_ptr<SimEventTaps::World> world, std::shared_ptr<TapRecord> record)
        : world(std::move(world)), record(std::move(record))
    {
    }

    // The record stays in the world, so a tap with a source still on the run loop goes on
    // receiving events after this.
    ~SimEventTap() override { record->state.held = false; }

    bool isValid() const override { return record->state.valid; }

    void enable(bool enabled) override
    {
        // Invalidation is final: an invalid tap cannot be enabled again.
        if (record->state.valid) {
            record->state.enabled = enabled;
        }
    }

    bool isEnabled() const override { return record->state.valid && record->state.enabled; }

    void invalidate() override
    {
        record->state.valid = false;
        record->state.enabled = false;
    }

    std::unique_ptr<platform::RunLoopSource> makeRunLoopSource(int order) override
    {
        // The failure switch is read at each call, so it also affects taps made before it was set.
        if (world->sourceCreationFails || !record->state.valid) {
            return nullptr;
        }
        record->state.sourceOrder = order;
        return std::make_unique<SimRunLoopSource>(record);
    }

private:
    std::shared_ptr<SimEventTaps::World> world;
    std::shared_ptr<TapRecord> record;
};

} // namespace

SimEventTaps::SimEventTaps(const SimAccessibility& accessibility)
    : accessibility(accessibility), world(std::make_shared<World>())
{
}

SimEventTaps::~SimEventTaps() = default;

void SimEventTaps::setTapCreationFails(bool failing)
{
    world->tapCreationFails = failing;
}

void SimEventTaps::setSourceCreationFails(bool failing)
{
    world->sourceCreationFails = failing;
}

std::unique_ptr<platform::EventTap> SimEventTaps::createTap(platform::EventTapLocation location,
                                                            platform::EventTapPlacement placement,
                                                            platform::EventTapOptions options,
                                                            platform::EventMask mask,
                                                            platform::EventTapCallback callback, void* userInfo)
{
    const bool filters = options == platform::EventTapOptions::activeFilter;
    // A refused creation leaves no record behind, so it does not show in createdTapCount.
    if (world->tapCreationFails || !callback || (filters && !accessibility.isProcessTrusted())) {
        return nullptr;
    }
    TapState state{.location = location, .placement = placement, .options = options, .mask = mask};
    auto record = std::make_shared<TapRecord>(TapRecord{.state = state, .callback = callback, .userInfo = userInfo});
    // The world gets its copy before the pointer is moved into the tap; the other way round it
    // would store null.
    world->records.push_back(record);
    return std::make_unique<SimEventTap>(world, std::move(record));
}

EventFate SimEventTaps::deliver(platform::Event& event)
{
    platform::Event* current = &event;
    // Taps created by a callback on the way do not see this event.
    const std::size_t count = world->records.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held here, since a callback may drop the program's last reference.
        const std::shared_ptr<TapRecord> record = world->records[i];
        // Read again for each tap, since an earlier one may have put an event of another type in
        // place, and the mask must match that one.
        const platform::EventType type = current->type();
        if (!record->receives(type)) {
            continue;
        }
        // The answer becomes the next tap's input. Null ends the walk, so later taps never see a
        // swallowed event.
        current = record->callback(nullptr, type, current, record->userInfo);
        if (!current) {
            return EventFate::swallowed;
        }
    }
    // Compares identity, not content: an event changed in place and returned still counts as
    // passed.
    return current == &event ? EventFate::passed : EventFate::replaced;
}

void SimEventTaps::disableTaps(platform::EventType reason)
{
    SimEvent notice = SimEvent::ofType(reason);
    const std::size_t count = world->records.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TapRecord> record = world->records[i];
        // The mask is not consulted, so a tap hears the notice whatever types it asked for. Taps
        // already disabled are not told again.
        if (!record->isScheduled() || !record->state.enabled) {
            continue;
        }
        // Cleared before the callback runs, so that a callback which enables its tap again has the
        // last word.
        record->state.enabled = false;
        // The answer to a notice means nothing.
        record->callback(nullptr, reason, &notice, record->userInfo);
    }
}

void SimEventTaps::invalidateTaps()
{
    // No callback runs in this loop, so the vector cannot grow under the iteration.
    for (const auto& record : world->records) {
        record->state.valid = false;
        record->state.enabled = false;
    }
}

std::vector<SimEventTaps::TapState> SimEventTaps::taps() const
{
    std::vector<TapState> existing;
    for (const auto& record : world->records) {
        if (record->exists()) {
            existing.push_back(record->state);
        }
    }
    return existing;
}

std::vector<SimEventTaps::TapState> SimEventTaps::createdTaps() const
{
    std::vector<TapState> created;
    for (const auto& record : world->records) {
        created.push_back(record->state);
    }
    return created;
}

std::size_t SimEventTaps::createdTapCount() const
{
    return world->records.size();
}

} // namespace lumeno::sim
