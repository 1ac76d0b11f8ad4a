#pragma once

#include "platform/Logging.h"

#include <filesystem>
#include <memory>

namespace lumeno::platform {

// Where journald listens for native log records.
inline constexpr const char* journalSocket = "/run/systemd/journal/socket";

// The journal when its socket is there, else standard error.
std::unique_ptr<LogSink> makeSystemLogSink(const std::filesystem::path& socket = journalSocket);

} // namespace lumeno::platform
