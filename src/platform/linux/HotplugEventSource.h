#pragma once

#include <cstddef>

namespace lumeno::platform {

// Where word of display changes comes from: a file descriptor that turns
// readable when events are waiting, so that a main loop can watch it.
class HotplugEventSource {
public:
    virtual ~HotplugEventSource() = default;

    virtual int fileDescriptor() const = 0;
    // Consumes every waiting event without blocking; returns how many of
    // them concern displays.
    virtual std::size_t drain() = 0;
};

} // namespace lumeno::platform
