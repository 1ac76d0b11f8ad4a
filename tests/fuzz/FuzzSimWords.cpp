// lumeno-sim's command lines: words, quotes and escapes.
#include "simulator/CommandLine.h"

#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumeno::simulator;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto split = splitCommand(line);
    // An empty result is neither words nor an error, so there is nothing to check.
    if (!split) {
        return 0;
    }
    if (const Words* words = std::get_if<Words>(&*split)) {
        FUZZ_REQUIRE(!words->empty());
        // Sums the word lengths without separators or quotes, so the total can be compared with
        // the line itself.
        std::size_t letters = 0;
        for (const std::string& word : *words) {
            letters += word.size();
        }
        // Escapes only ever shorten what they stand for.
        FUZZ_REQUIRE(letters <= line.size());
    } else {
        // A rejected line must come with a reason.
        FUZZ_REQUIRE(!std::get<SyntaxError>(*split).reason.empty());
    }
    return 0;
}
