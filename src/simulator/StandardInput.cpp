/*
 * Classifies standard input by the file type behind /dev/stdin: a regular file gives file, a
 * character device gives terminal, and everything else, a failed query included, gives pipe.
 */
#include "simulator/StandardInput.h"

#include <filesystem>
#include <system_error>

namespace lumeno::simulator {

StandardInput standardInputKind()
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status("/dev/stdin", error);
    if (error) {
        return StandardInput::pipe;
    }
    switch (status.type()) {
    case std::filesystem::file_type::regular:
        return StandardInput::file;
    case std::filesystem::file_type::character:
        return StandardInput::terminal;
    default:
        return StandardInput::pipe;
    }
}

} // namespace lumeno::simulator
