/*
 * Carries log messages to a sink: a Logger adds its own subsystem and category to each message and
 * hands the result on at once as a LogRecord, without filtering by level.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace lumeno::platform {

enum class LogLevel { debug, info, defaultLevel, error, fault };

// The texts are views into the logger's strings and the caller's message, so a record is good only
// during write(); a sink that keeps it for later must copy them.
struct LogRecord {
    std::string_view subsystem;
    std::string_view category;
    LogLevel level;
    std::string_view message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// A named log: one subsystem (the application's identifier) and one category
// per class. Cheap to copy; the sink must outlive it.
class Logger {
public:
    Logger(LogSink& sink, std::string subsystem, std::string category)
        : sink(&sink), subsystemName(std::move(subsystem)), categoryName(std::move(category))
    {
    }

    void log(LogLevel level, std::string_view message) const
    {
        sink->write({subsystemName, categoryName, level, message});
    }
    void notice(std::string_view message) const { log(LogLevel::defaultLevel, message); }
    void error(std::string_view message) const { log(LogLevel::error, message); }

    const std::string& subsystem() const { return subsystemName; }
    const std::string& category() const { return categoryName; }

private:
    LogSink* sink;
    std::string subsystemName;
    std::string categoryName;
};

} // namespace lumeno::platform
