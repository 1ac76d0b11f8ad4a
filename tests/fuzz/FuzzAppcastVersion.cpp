// Release versions as a feed names them.
#include "AppcastVersion.h"

#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::platform::AppcastVersion;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<AppcastVersion> version = AppcastVersion::parse(text)) {
        // Reading what it kept gives the same version.
        const std::optional<AppcastVersion> again = AppcastVersion::parse(version->text());
        FUZZ_REQUIRE(again && *again == *version && again->text() == version->text());
        FUZZ_REQUIRE(*version == *version && !(*version < *version));
    }
    return 0;
}
