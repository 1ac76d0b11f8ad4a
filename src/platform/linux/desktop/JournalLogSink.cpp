/*
 * Sends each log record to the systemd journal as one entry made of several fields. write() builds
 * the "FIELD=value" texts, with priority() translating the level, and passes them on in a single
 * call. No state is kept between calls.
 */
#include "platform/linux/desktop/JournalLogSink.h"

#include <string>
#include <syslog.h>

#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

namespace lumeno::platform {

namespace {

// sd_journal_sendv takes whole "FIELD=value" texts, so that a message with
// any content (even "%" or newlines) arrives as it is.
std::string field(std::string_view name, std::string_view value)
{
    std::string text;
    text.reserve(name.size() + 1 + value.size());
    text.append(name).append("=").append(value);
    return text;
}

} // namespace

void JournalLogSink::write(const LogRecord& record)
{
    // The vectors below hold only pointers and lengths, so these strings must stay alive and
    // unchanged until sd_journal_sendv returns. A record of level error gives "PRIORITY=3" here.
    const std::string fields[] = {
        field("MESSAGE", record.message),
        field("PRIORITY", std::to_string(priority(record.level))),
        field("SYSLOG_IDENTIFIER", identifier),
        field("LUMENO_SUBSYSTEM", record.subsystem),
        field("LUMENO_CATEGORY", record.category),
    };
    iovec vectors[std::size(fields)];
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // iov_base is a pointer to non-const data, hence the cast; sending only reads the bytes.
        vectors[i].iov_base = const_cast<char*>(fields[i].data());
        vectors[i].iov_len = fields[i].size();
    }
    sd_journal_sendv(vectors, static_cast<int>(std::size(vectors)));
}

int JournalLogSink::priority(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return LOG_DEBUG;
    case LogLevel::info:
        return LOG_INFO;
    case LogLevel::defaultLevel:
        return LOG_NOTICE;
    case LogLevel::error:
        return LOG_ERR;
    case LogLevel::fault:
        return LOG_CRIT;
    }
    // Reached only by a value that matches none of the cases, which is then logged as a notice.
    return LOG_NOTICE;
}

} // namespace lumeno::platform
