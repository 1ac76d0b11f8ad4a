// The Exec lines of desktop files, and the ones Lumeno writes itself.
#include "platform/linux/texts/DesktopExec.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::platform::DesktopExec;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DesktopExec::split(text, {"icon", "Name", "/usr/share/applications/x.desktop"});

    // The same bytes as an argument vector (split at NUL), written as an
    // Exec line and read back.
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (arguments.front().empty()) {
        return 0; // no program to start
    }
    const std::optional<std::vector<std::string>> back = DesktopExec::split(DesktopExec::quote(arguments));
    FUZZ_REQUIRE(back && *back == arguments);
    return 0;
}
