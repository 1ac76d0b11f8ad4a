/*
 * Keeps one map entry per device and kind for as long as a fault lasts, and logs when an entry is
 * created or removed. Repeated failures or successes in between change nothing, so a caller can
 * report every attempt.
 */
#include "displayservices/FaultReporter.h"

namespace lumeno::displayservices {

namespace {

std::string startLine(const std::string& device, FaultKind kind, const std::string& reason)
{
    const char* what = kind == FaultKind::read ? "cannot read brightness" : "cannot set brightness";
    return device + ": " + what + " (" + reason + ")";
}

std::string endLine(const std::string& device, FaultKind kind)
{
    return device + (kind == FaultKind::read ? ": readable again" : ": takes brightness again");
}

} // namespace

FaultReporter::FaultReporter(ProblemLog log) : log(std::move(log)) {}

void FaultReporter::failed(const std::string& device, FaultKind kind, const std::string& reason)
{
    // Another reason for a fault that lasts is the same fault: a file being
    // rewritten may read empty once and as garbage the next time.
    const auto [entry, started] = faults.try_emplace({device, kind}, startLine(device, kind, reason));
    // try_emplace leaves an existing entry as it was, so lasting() keeps the first reason. Without
    // a log the fault is still recorded.
    if (started && log) {
        log(entry->second);
    }
}

void FaultReporter::worked(const std::string& device, FaultKind kind)
{
    // erase returns 0 when no fault was on record, so an ordinary success stays silent. It stands
    // first in the condition so that the entry goes even without a log.
    if (faults.erase({device, kind}) != 0 && log) {
        log(endLine(device, kind));
    }
}

void FaultReporter::forget(const std::string& device)
{
    // Compares the device half of the key, so read and write faults go together.
    std::erase_if(faults, [&device](const auto& entry) { return entry.first.first == device; });
}

std::vector<std::string> FaultReporter::lasting() const
{
    std::vector<std::string> lines;
    lines.reserve(faults.size());
    for (const auto& [key, line] : faults) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace lumeno::displayservices
