#pragma once

#include "platform/Logging.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace lumeno::platform {

// Keeps the log readable whatever the outside world sends: texts from feeds,
// files and peers are cut to a sane length and lose their control bytes
// (one record stays one line, and no escape sequence reaches a terminal),
// and a burst of lines of one kind (the same category, level and text up to
// the first ": ") shows its first few and then one line with the count of
// the rest. A burst ends with a line of another kind, after a while, or
// when the sink goes. Safe to write from any thread.
class ReadableLogSink final : public LogSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::size_t longestMessage = 1000;
    static constexpr std::size_t shownPerBurst = 3;
    static constexpr std::chrono::seconds longestBurst{60};

    explicit ReadableLogSink(std::unique_ptr<LogSink> next, Clock clock = std::chrono::steady_clock::now);
    ~ReadableLogSink() override;
    ReadableLogSink(const ReadableLogSink&) = delete;
    ReadableLogSink& operator=(const ReadableLogSink&) = delete;

    void write(const LogRecord& record) override;

    // The message as it is logged: control bytes replaced, cut to length at
    // a character boundary.
    static std::string readable(std::string_view message);

private:
    struct Burst {
        std::string subsystem;
        std::string category;
        LogLevel level = LogLevel::defaultLevel;
        std::string kind;
        std::chrono::steady_clock::time_point started;
        std::size_t count = 0;
    };

    bool continuesBurst(const LogRecord& record, std::string_view kind, std::chrono::steady_clock::time_point now) const;
    void endBurst();

    std::unique_ptr<LogSink> next;
    Clock clock;
    std::mutex mutex;
    Burst burst;
};

} // namespace lumeno::platform
