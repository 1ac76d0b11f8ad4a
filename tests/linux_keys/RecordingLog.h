#pragma once

#include "platform/Logging.h"

#include <string>
#include <vector>

namespace lumeno::testing {

// Keeps every message written to it, so a test can count the lines a fault
// leaves behind.
class RecordingLog final : public platform::LogSink {
public:
    void write(const platform::LogRecord& record) override { messages.emplace_back(record.message); }

    platform::Logger logger() { return platform::Logger(*this, "org.lumeno.Lumeno", "keys"); }
    int countContaining(const std::string& text) const;

    std::vector<std::string> messages;
};

} // namespace lumeno::testing
