#pragma once

#include "platform/Logging.h"

#include <mutex>

namespace lumeno::platform {

// Log lines on a file descriptor (standard error), one line per record:
// "lumeno[pid] category level: message". Used where no journal listens.
class StderrLogSink final : public LogSink {
public:
    explicit StderrLogSink(int fd = 2) : fd(fd) {}

    void write(const LogRecord& record) override;

    static const char* levelName(LogLevel level);

private:
    int fd;
    std::mutex mutex;
};

} // namespace lumeno::platform
