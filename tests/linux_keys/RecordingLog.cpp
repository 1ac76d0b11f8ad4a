/*
 * Counts the recorded messages that contain a given text, matching case; a message holding it
 * twice counts once.
 */
#include "RecordingLog.h"

#include <algorithm>

namespace lumeno::testing {

int RecordingLog::countContaining(const std::string& text) const
{
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&text](const std::string& message) {
        return message.find(text) != std::string::npos;
    }));
}

} // namespace lumeno::testing
