/*
 * Stores log records as owned lines, with one mutex guarding every access to the list.
 */
#include "platform/sim/SimLog.h"

namespace lumeno::sim {

void SimLog::write(const platform::LogRecord& record)
{
    std::lock_guard lock(mutex);
    recorded.push_back({std::string(record.subsystem), std::string(record.category), record.level,
                        std::string(record.message)});
}

std::vector<SimLog::Line> SimLog::lines() const
{
    std::lock_guard lock(mutex);
    // The copy is made under the lock, so callers can read it while writing goes on.
    return recorded;
}

void SimLog::clear()
{
    std::lock_guard lock(mutex);
    recorded.clear();
}

} // namespace lumeno::sim
