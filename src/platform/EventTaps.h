#pragma once

#include "platform/Events.h"

#include <cstdint>
#include <memory>

namespace lumeno::platform {

// Where in the event stream a tap sits: at the hardware, at the entry to the
// login session, or where annotated session events are handed to applications.
enum class EventTapLocation : std::uint32_t {
    hid = 0,
    session = 1,
    annotatedSession = 2,
};

// Whether a tap goes before or after the taps already at its location.
enum class EventTapPlacement : std::uint32_t {
    headInsert = 0,
    tailAppend = 1,
};

// An active filter may drop or replace events; a listener only watches.
enum class EventTapOptions : std::uint32_t {
    activeFilter = 0,
    listenOnly = 1,
};

// The stream position an event is at; opaque, and unused by the program.
class EventTapProxy;

// Called on the thread whose run loop holds the tap's source, for each event
// whose type is in the tap's mask, and for the two tap-disabled notices.
// Returns the event to let it go on, or null to remove it from the stream.
// The return value is ignored for the tap-disabled notices.
using EventTapCallback = Event* (*)(EventTapProxy* proxy, EventType type, Event* event, void* userInfo);

// Feeds one tap's events to the main run loop. Destroying it releases the
// program's reference only: a source still on the run loop stays there, so
// take it off first.
class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;

    // In the common modes, so that events arrive while menus are tracked and
    // during modal loops as well.
    virtual void addToMainRunLoop() = 0;
    virtual void removeFromMainRunLoop() = 0;
};

// One installed event tap (the port that receives its events). Destroying it
// releases the program's reference only; a tap stops for good when it is
// invalidated.
class EventTap {
public:
    virtual ~EventTap() = default;

    virtual bool isValid() const = 0;
    virtual void enable(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void invalidate() = 0;

    // Null when the source cannot be made. `order` ranks it among the run
    // loop's sources; lower runs first.
    virtual std::unique_ptr<RunLoopSource> makeRunLoopSource(int order) = 0;
};

class EventTaps {
public:
    virtual ~EventTaps() = default;

    // Null when the tap cannot be created (for an active filter this includes
    // a process without Accessibility access). The tap starts enabled but
    // receives nothing until its source is on a run loop. `userInfo` is
    // handed to every call of `callback` and is not owned.
    virtual std::unique_ptr<EventTap> createTap(EventTapLocation location, EventTapPlacement placement,
                                                EventTapOptions options, EventMask mask, EventTapCallback callback,
                                                void* userInfo) = 0;
};

} // namespace lumeno::platform
