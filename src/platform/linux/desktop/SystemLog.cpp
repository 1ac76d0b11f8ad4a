/*
 * Picks the log sink once per call, from whether the given path is a socket at that moment.
 */
#include "platform/linux/desktop/SystemLog.h"

#include "platform/linux/desktop/JournalLogSink.h"
#include "platform/linux/desktop/StderrLogSink.h"

#include <system_error>

namespace lumeno::platform {

std::unique_ptr<LogSink> makeSystemLogSink(const std::filesystem::path& socket)
{
    std::error_code error;
    // With an error_code the check does not throw: a path that cannot be examined counts as no
    // socket.
    if (std::filesystem::is_socket(socket, error)) {
        return std::make_unique<JournalLogSink>();
    }
    return std::make_unique<StderrLogSink>();
}

} // namespace lumeno::platform
