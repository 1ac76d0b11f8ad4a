/*
 * Formats each record into one line and writes it straight to the file descriptor. The line is
 * built before the mutex is taken; the lock then covers the whole write loop, so lines that
 * several threads send through this sink do not interleave.
 */
#include "platform/linux/desktop/StderrLogSink.h"

#include <string>
#include <unistd.h>

namespace lumeno::platform {

void StderrLogSink::write(const LogRecord& record)
{
    std::string line = "lumeno[" + std::to_string(::getpid()) + "] ";
    line.append(record.category).append(" ").append(levelName(record.level)).append(": ");
    // One record is one line, whatever the message holds.
    for (char c : record.message) {
        line.push_back(c == '\n' ? ' ' : c);
    }
    line.push_back('\n');

    std::lock_guard lock(mutex);
    std::string_view rest = line;
    while (!rest.empty()) {
        // write() may accept only part of the line, so the loop goes on with what is left.
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written <= 0) {
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

const char* StderrLogSink::levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::defaultLevel:
        return "notice";
    case LogLevel::error:
        return "error";
    case LogLevel::fault:
        return "fault";
    }
    return "notice";
}

} // namespace lumeno::platform
