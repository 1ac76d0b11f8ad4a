/*
 * Cleans each message, then either passes it to the next sink or only counts it as part of the
 * current burst. write() cleans the text and reads the clock before it takes the mutex; the burst
 * record and the calls to the next sink stay under it, so a summary lands before the line that
 * ended its burst. continuesBurst() and endBurst() expect the mutex to be held already.
 */
#include "platform/linux/desktop/ReadableLogSink.h"

#include <algorithm>

namespace lumeno::platform {

namespace {

constexpr std::string_view ellipsis = "\u2026";

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// What makes lines one kind: the text before the details that vary.
std::string_view kindOf(std::string_view message)
{
    const std::size_t colon = message.find(": ");
    return colon == std::string_view::npos ? message : message.substr(0, colon);
}

} // namespace

ReadableLogSink::ReadableLogSink(std::unique_ptr<LogSink> next, Clock clock) : next(std::move(next)), clock(std::move(clock))
{
}

ReadableLogSink::~ReadableLogSink()
{
    const std::lock_guard lock(mutex);
    // A burst still open here would otherwise lose the count of its left-out lines.
    endBurst();
}

std::string ReadableLogSink::readable(std::string_view message)
{
    std::string text;
    text.reserve(std::min(message.size(), longestMessage + ellipsis.size()));
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n' || byte == '\t' || byte == '\r') {
            text.push_back(' ');
        } else if (byte < 0x20 || byte == 0x7f) {
            text.push_back('?');
        } else {
            text.push_back(c);
        }
        if (text.size() > longestMessage) {
            break;
        }
    }
    if (text.size() > longestMessage) {
        // Backs up to the start of the character that straddles the limit: if a three-byte one
        // starts at 998, bytes 999 and 1000 are continuations and the text is cut to 998 bytes.
        std::size_t end = longestMessage;
        while (end > 0 && isContinuationByte(text[end])) {
            --end;
        }
        text.resize(end);
        text.append(ellipsis);
    }
    return text;
}

void ReadableLogSink::write(const LogRecord& record)
{
    const std::string message = readable(record.message);
    const std::string_view kind = kindOf(message);
    const auto now = clock();

    const std::lock_guard lock(mutex);
    if (continuesBurst(record, kind, now)) {
        if (++burst.count > shownPerBurst) {
            return;
        }
    } else {
        endBurst();
        burst = {std::string(record.subsystem), std::string(record.category), record.level, std::string(kind), now, 1};
    }
    next->write({record.subsystem, record.category, record.level, message});
}

bool ReadableLogSink::continuesBurst(const LogRecord& record, std::string_view kind,
                                     std::chrono::steady_clock::time_point now) const
{
    // The time runs from the burst's first line, not its latest, so a steady stream still gets a
    // summary and fresh lines after each longestBurst.
    return burst.count > 0 && record.level == burst.level && record.category == burst.category &&
           record.subsystem == burst.subsystem && kind == burst.kind && now - burst.started < longestBurst;
}

void ReadableLogSink::endBurst()
{
    // With a count of 10, three lines were shown and the summary reports 7.
    if (burst.count > shownPerBurst) {
        const std::size_t left = burst.count - shownPerBurst;
        const std::string summary = std::to_string(left) + (left == 1 ? " more line" : " more lines") + " like \"" +
                                    burst.kind + "\" left out";
        next->write({burst.subsystem, burst.category, burst.level, summary});
    }
    burst.count = 0;
}

} // namespace lumeno::platform
