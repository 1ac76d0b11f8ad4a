#pragma once

#include <cstdint>
#include <span>

namespace lumeno::platform {

using DisplayID = std::uint32_t;

// A platform status: zero is success, anything else a failure with no
// further meaning to the program.
using Status = std::int32_t;
inline constexpr Status statusSuccess = 0;

// Called once when a display's configuration change begins (beginConfiguration
// true) and once when it has ended.
using DisplayReconfigurationCallback = void (*)(DisplayID display, bool beginConfiguration, void* userInfo);

class Displays {
public:
    virtual ~Displays() = default;

    // With an empty `ids`, stores the number of active displays in `count`.
    // Otherwise fills at most ids.size() entries and stores how many it filled.
    // Safe to call off the main thread.
    virtual Status activeDisplayList(std::span<DisplayID> ids, std::uint32_t& count) = 0;
    virtual DisplayID mainDisplayID() = 0;

    // The pair (callback, userInfo) identifies a registration; registering
    // a null callback or a pair twice fails. Callbacks arrive on the main
    // thread, one display at a time. Once removeReconfigurationCallback has
    // returned, the pair is never called again, so userInfo may be freed
    // right after: a removal made by a callback takes effect for the rest of
    // the round being delivered, and one made on another thread waits until
    // a delivery in progress has ended (so a callback must never wait for a
    // thread that removes a registration).
    virtual Status registerReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo) = 0;
    virtual Status removeReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo) = 0;
};

} // namespace lumeno::platform
