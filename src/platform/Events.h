#pragma once

#include <cstdint>
#include <optional>

namespace lumeno::platform {

// The kind of an input event as the event stream reports it. Any 32-bit value
// may arrive; the named ones are those the program acts on. The two "tap
// disabled" values are not events of the stream but notices to a tap.
enum class EventType : std::uint32_t {
    keyDown = 10,
    keyUp = 11,
    systemDefined = 14,
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

// Which event types a tap wants to see: bit n stands for event type n.
using EventMask = std::uint64_t;

constexpr EventMask eventMaskBit(EventType type)
{
    return EventMask{1} << static_cast<std::uint32_t>(type);
}

// Integer fields an event can be asked for.
enum class EventField : std::uint32_t {
    keyboardEventKeycode = 9, // the virtual key code of a key-down or key-up
};

// A system-defined event seen the way the application layer sees it. Subtype 8
// carries the auxiliary control buttons (brightness, volume, media keys), with
// the key in data1.
struct SystemDefinedEvent {
    std::int16_t subtype = 0;
    std::int64_t data1 = 0;

    friend bool operator==(const SystemDefinedEvent&, const SystemDefinedEvent&) = default;
};

// One event in flight through an event tap. The tap only borrows it for the
// duration of its callback.
class Event {
public:
    virtual ~Event() = default;

    virtual EventType type() const = 0;
    // Zero for a field this kind of event does not carry.
    virtual std::int64_t integerValueField(EventField field) const = 0;
    // Absent when the event cannot be converted, which includes every event
    // that is not system-defined.
    virtual std::optional<SystemDefinedEvent> systemDefined() const = 0;
};

} // namespace lumeno::platform
