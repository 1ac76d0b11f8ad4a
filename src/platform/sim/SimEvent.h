#pragma once

#include "platform/Events.h"

#include <cstdint>
#include <optional>

namespace lumeno::sim {

// An input event of the simulated session, built by a test and sent through
// the taps with SimEventTaps::deliver.
class SimEvent final : public platform::Event {
public:
    // Subtype of the system-defined events that carry the auxiliary control
    // buttons, and the two key states of such a button.
    static constexpr std::int16_t auxiliaryControlButtons = 8;
    static constexpr int buttonDown = 0x0A;
    static constexpr int buttonUp = 0x0B;

    static SimEvent keyDown(std::int64_t keyCode) { return key(platform::EventType::keyDown, keyCode); }
    static SimEvent keyUp(std::int64_t keyCode) { return key(platform::EventType::keyUp, keyCode); }
    static SimEvent key(platform::EventType type, std::int64_t keyCode);

    static SimEvent systemDefined(std::int16_t subtype, std::int64_t data1);
    // An auxiliary control button (brightness, volume, media keys): the key
    // type in bits 16 to 31 of data1, the state in bits 8 to 15, the repeat
    // flag in bit 0.
    static SimEvent auxiliaryButton(int keyType, int keyState, bool isRepeat = false);
    static std::int64_t auxiliaryButtonData1(int keyType, int keyState, bool isRepeat = false);
    // A system-defined event that the application layer cannot convert.
    static SimEvent unconvertible();

    // Any other kind of event, with no fields.
    static SimEvent ofType(platform::EventType type);

    platform::EventType type() const override { return eventType; }
    std::int64_t integerValueField(platform::EventField field) const override;
    std::optional<platform::SystemDefinedEvent> systemDefined() const override { return converted; }

private:
    SimEvent(platform::EventType type, std::int64_t keyCode, std::optional<platform::SystemDefinedEvent> converted)
        : eventType(type), keyCode(keyCode), converted(converted)
    {
    }

    platform::EventType eventType;
    std::int64_t keyCode;
    std::optional<platform::SystemDefinedEvent> converted;
};

} // namespace lumeno::sim
