// The update feed, as fetched from the maker's server.
#include "AppcastReader.h"

#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumeno::platform;
    const QByteArray document(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = AppcastReader::read(document);
    if (const Appcast* appcast = std::get_if<Appcast>(&read)) {
        for (const AppcastItem& item : appcast->releases) {
            // Lumeno opens these pages in the browser: only https ones pass.
            FUZZ_REQUIRE(item.downloadPage.isEmpty() || item.downloadPage.scheme() == QLatin1String("https"));
            FUZZ_REQUIRE(item.releaseNotes.isEmpty() || item.releaseNotes.scheme() == QLatin1String("https"));
        }
    } else {
        FUZZ_REQUIRE(!std::get<AppcastProblem>(read).reason.isEmpty());
    }
    return 0;
}
