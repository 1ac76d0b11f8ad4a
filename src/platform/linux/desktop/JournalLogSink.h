#pragma once

#include "platform/Logging.h"

namespace lumeno::platform {

// Log lines into the systemd journal, tagged "lumeno", with the subsystem and
// category as fields of their own (LUMENO_SUBSYSTEM, LUMENO_CATEGORY) and the
// level as the syslog priority. Safe from any thread.
class JournalLogSink final : public LogSink {
public:
    static constexpr const char* identifier = "lumeno";

    void write(const LogRecord& record) override;

    static int priority(LogLevel level);
};

} // namespace lumeno::platform
