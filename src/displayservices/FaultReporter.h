#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumeno::displayservices {

// Where the library reports a fault that its status codes cannot explain
// (the program's log); one line each.
using ProblemLog = std::function<void(const std::string& line)>;

// What was being done when a device failed.
enum class FaultKind { read, write };

// Says a device's fault once when it starts and once when it ends. A held key
// reads and writes every display many times a second; a backlight that stays
// broken must not fill the log, and one that recovers must say so, or the log
// reads as if it were still broken. Keeps the faults that last, so that the
// program can show what it found. Not thread-safe: its owner serialises the
// calls.
class FaultReporter {
public:
    explicit FaultReporter(ProblemLog log);

    // `device` (e.g. "intel_backlight") failed at `kind` for `reason`.
    void failed(const std::string& device, FaultKind kind, const std::string& reason);
    // `device` did `kind` without fault.
    void worked(const std::string& device, FaultKind kind);
    // The device is gone: its faults neither last nor end.
    void forget(const std::string& device);

    // One line per fault that lasts, as it was logged when it started.
    std::vector<std::string> lasting() const;

private:
    const ProblemLog log;
    std::map<std::pair<std::string, FaultKind>, std::string> faults; // the line each started with
};

} // namespace lumeno::displayservices
