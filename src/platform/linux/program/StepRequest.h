#pragma once

#include "common/Result.h"

#include <chrono>
#include <optional>
#include <string>

namespace lumeno::platform {

// `lumeno step up|down` as a client of the running Lumeno: one
// org.freedesktop.Application.ActivateAction("step", [direction]) call on
// the session bus.
//
// Built on libdbus rather than Qt: a window manager runs this on every key
// press, and loading Qt alone costs several times the whole round trip.
class StepRequest {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{5000};

    // `busAddress` absent: the session bus, found as every session program
    // finds it (DBUS_SESSION_BUS_ADDRESS, else the user's runtime folder).
    StepRequest(std::string identifier, std::string direction, std::optional<std::string> busAddress = std::nullopt,
                std::chrono::milliseconds timeout = defaultTimeout);

    // Done when the running Lumeno took the step; otherwise one line that
    // says why it did not.
    Result<void, std::string> send() const;

private:
    std::string identifier;
    std::string direction;
    std::optional<std::string> busAddress;
    std::chrono::milliseconds timeout;
};

} // namespace lumeno::platform
