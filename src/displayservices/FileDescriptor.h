/*
 * Ties a descriptor to one owner: -1 means empty, and a move hands the number over and leaves -1
 * behind, so the source's destructor closes nothing.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace lumeno::displayservices {

// Owns one open file descriptor and closes it exactly once.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // Without this test, self-assignment would close the descriptor and lose it.
        if (this != &other) {
            reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    ~FileDescriptor() { reset(); }

    // 0 is a valid descriptor; a failed open returns -1 and so tests false.
    explicit operator bool() const { return fd >= 0; }
    int get() const { return fd; }

    void reset()
    {
        if (fd >= 0) {
            ::close(std::exchange(fd, -1));
        }
    }

private:
    int fd = -1;
};

} // namespace lumeno::displayservices
