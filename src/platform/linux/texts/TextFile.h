#pragma once

#include "common/Result.h"
#include "platform/Logging.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform {

// Reading and replacing the small text files the desktop platform keeps
// (autostart entry, defaults). Failures come back as a sentence for the log
// or for the user, naming the file and the system's reason.
class TextFile {
public:
    struct Read {
        enum class Outcome { read, missing, failed };
        Outcome outcome;
        std::string contents; // when read
        std::string error;    // when failed
    };

    static Read read(const std::filesystem::path& path);

    // Replaces `path` so that a reader, or the file after a crash or power
    // loss, holds either the old or the new contents in full: a temporary
    // file in the same folder, flushed to disk, renamed over the old one, and
    // the folder flushed so the rename lasts. Creates missing folders. A
    // symbolic link stays in place: the file it leads to is replaced.
    static Result<void, std::string> writeAtomically(const std::filesystem::path& path, std::string_view contents,
                                                     std::filesystem::perms permissions);

    // Renames `path` to `path.<suffix>` (with a number added when that is
    // taken), so that a file we cannot use is kept for the person to look at
    // rather than overwritten. The new path, or absent when it stayed.
    static std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path, std::string_view suffix);

    // Keeps an unusable file aside with a time stamp and says so in one line
    // ("<what> <problem>; kept it as …"). False when it could not be moved,
    // and must then not be overwritten.
    static bool setAsideUnusable(const std::filesystem::path& path, std::string_view what, std::string_view problem,
                                 const Logger& logger);
};

} // namespace lumeno::platform
