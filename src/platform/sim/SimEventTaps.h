#pragma once

#include "platform/EventTaps.h"
#include "platform/sim/SimAccessibility.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno::sim {

// What became of an event sent through the session's taps.
enum class EventFate {
    passed,   // it came back out unchanged
    replaced, // a tap let another event go on in its place
    swallowed // a tap removed it from the stream
};

// The event taps of the simulated login session. A tap receives events once
// it is valid and enabled and a source of it is on the main run loop; taps
// see an event in the order they were created. Creating an active filter
// needs the Accessibility permission, as on the real system.
class SimEventTaps final : public platform::EventTaps {
public:
    // One tap as the system sees it.
    struct TapState {
        platform::EventTapLocation location{};
        platform::EventTapPlacement placement{};
        platform::EventTapOptions options{};
        platform::EventMask mask = 0;
        bool valid = true;
        bool enabled = true;
        bool held = true;          // the program still holds its reference
        int sourcesOnRunLoop = 0;  // of its sources, those on the main run loop
        std::optional<int> sourceOrder = std::nullopt; // of the last source made for it
    };

    explicit SimEventTaps(const SimAccessibility& accessibility);
    ~SimEventTaps() override;
    SimEventTaps(const SimEventTaps&) = delete;
    SimEventTaps& operator=(const SimEventTaps&) = delete;

    // Failures the system may answer with, until switched off again.
    void setTapCreationFails(bool failing);
    void setSourceCreationFails(bool failing);

    // Sends `event` through every tap that receives its type, synchronously,
    // as the main run loop would.
    EventFate deliver(platform::Event& event);

    // The system disables every receiving, enabled tap and tells each one so
    // with `reason` (tapDisabledByTimeout or tapDisabledByUserInput).
    void disableTaps(platform::EventType reason);

    // The system tears down every tap: each becomes invalid and hears nothing
    // more, and a program has to create a new one.
    void invalidateTaps();

    // The taps that still exist: held by the program, or kept alive by a
    // source left on the run loop. In creation order.
    std::vector<TapState> taps() const;
    std::size_t tapCount() const { return taps().size(); }
    // Every tap ever created, including those gone since, in creation order.
    std::vector<TapState> createdTaps() const;
    std::size_t createdTapCount() const;

    std::unique_ptr<platform::EventTap> createTap(platform::EventTapLocation location,
                                                  platform::EventTapPlacement placement,
                                                  platform::EventTapOptions options, platform::EventMask mask,
                                                  platform::EventTapCallback callback, void* userInfo) override;

    // Shared with the taps and sources handed out; defined where they are.
    struct World;
    struct TapRecord;

private:
    const SimAccessibility& accessibility;
    std::shared_ptr<World> world;
};

} // namespace lumeno::sim
