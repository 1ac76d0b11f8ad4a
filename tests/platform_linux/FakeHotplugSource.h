/*
 * An eventfd holds one 64-bit counter: announce() adds to it, which makes the descriptor readable,
 * and drain() takes the sum and resets it to zero. Announcing 1 and then 2 before a drain
 * therefore yields 3.
 */
#pragma once

#include "platform/linux/HotplugEventSource.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace lumeno::testing {

// Stands in for udev: an eventfd the test makes readable.
class FakeHotplugSource final : public platform::HotplugEventSource {
public:
    FakeHotplugSource() : fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~FakeHotplugSource() override { ::close(fd); }
    FakeHotplugSource(const FakeHotplugSource&) = delete;
    FakeHotplugSource& operator=(const FakeHotplugSource&) = delete;

    // `events` drm events arrive.
    void announce(std::uint64_t events) { EXPECT_EQ(::write(fd, &events, sizeof events), 8); }

    int fileDescriptor() const override { return fd; }
    std::size_t drain() override
    {
        std::uint64_t pending = 0;
        // With nothing pending the non-blocking read fails instead of waiting, and drain() reports
        // 0.
        return ::read(fd, &pending, sizeof pending) == 8 ? static_cast<std::size_t>(pending) : 0;
    }

private:
    int fd;
};

} // namespace lumeno::testing
