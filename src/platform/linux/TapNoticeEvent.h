#pragma once

#include "platform/EventTaps.h"

#include <cstdint>
#include <optional>

namespace lumeno::platform {

// The notice that tells a tap's callback it was switched off (the X server or
// the portal's shortcuts gone): an event with a type and nothing else.
class TapNoticeEvent final : public Event {
public:
    explicit TapNoticeEvent(EventType type) : noticeType(type) {}
    EventType type() const override { return noticeType; }
    std::int64_t integerValueField(EventField) const override { return 0; }
    std::optional<SystemDefinedEvent> systemDefined() const override { return std::nullopt; }

private:
    EventType noticeType;
};

} // namespace lumeno::platform
