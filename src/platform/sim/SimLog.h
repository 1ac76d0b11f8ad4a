/*
 * Declares a log sink that may be written to and read from different threads; readers get copies
 * of its lines, never references into the list.
 */
#pragma once

#include "platform/Logging.h"

#include <mutex>
#include <string>
#include <vector>

namespace lumeno::sim {

// Keeps every log line for inspection.
class SimLog final : public platform::LogSink {
public:
    struct Line {
        std::string subsystem;
        std::string category;
        platform::LogLevel level;
        std::string message;
        friend bool operator==(const Line&, const Line&) = default;
    };

    void write(const platform::LogRecord& record) override;
    std::vector<Line> lines() const;
    void clear();

private:
    // Mutable so that the const lines() can lock it.
    mutable std::mutex mutex;
    std::vector<Line> recorded;
};

} // namespace lumeno::sim
