/*
 * Builds simulated input events, each holding a type, a key code and an optional system-defined
 * payload that the factories fill as the type needs.
 */
#include "platform/sim/SimEvent.h"

namespace lumeno::sim {

SimEvent SimEvent::key(platform::EventType type, std::int64_t keyCode)
{
    return SimEvent(type, keyCode, std::nullopt);
}

SimEvent SimEvent::systemDefined(std::int16_t subtype, std::int64_t data1)
{
    return SimEvent(platform::EventType::systemDefined, 0, platform::SystemDefinedEvent{subtype, data1});
}

std::int64_t SimEvent::auxiliaryButtonData1(int keyType, int keyState, bool isRepeat)
{
    // Key type 2, state 0x0A and repeat give 0x20000 + 0xA00 + 1 = 0x20A01.
    return (std::int64_t{keyType} << 16) | (std::int64_t{keyState} << 8) | (isRepeat ? 1 : 0);
}

SimEvent SimEvent::auxiliaryButton(int keyType, int keyState, bool isRepeat)
{
    return systemDefined(auxiliaryControlButtons, auxiliaryButtonData1(keyType, keyState, isRepeat));
}

SimEvent SimEvent::unconvertible()
{
    // The type says system-defined but the payload is empty, so systemDefined() returns nothing.
    return SimEvent(platform::EventType::systemDefined, 0, std::nullopt);
}

SimEvent SimEvent::ofType(platform::EventType type)
{
    return SimEvent(type, 0, std::nullopt);
}

std::int64_t SimEvent::integerValueField(platform::EventField field) const
{
    const bool isKeyEvent = eventType == platform::EventType::keyDown || eventType == platform::EventType::keyUp;
    // Other fields and other event types read as 0.
    return field == platform::EventField::keyboardEventKeycode && isKeyEvent ? keyCode : 0;
}

} // namespace lumeno::sim
