// The words of lumeno-sim's language that stand for numbers.
#include "simulator/CommandLine.h"

#include "FuzzCheck.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumeno::simulator;
    const std::string_view word(reinterpret_cast<const char*>(data), size);
    const std::optional<std::uint64_t> whole = parseUnsigned(word);
    const std::optional<std::int64_t> signedWhole = parseSigned(word);
    // Above INT64_MAX the signed reader cannot hold the value, so nothing is asked of it there.
    if (whole && *whole <= static_cast<std::uint64_t>(INT64_MAX)) {
        FUZZ_REQUIRE(signedWhole && *signedWhole == static_cast<std::int64_t>(*whole));
    }
    // A word such as "inf", or one too large for a double, must not come back as a number.
    if (const std::optional<double> number = parseNumber(word)) {
        FUZZ_REQUIRE(std::isfinite(*number));
    }
    if (const std::optional<lumeno::platform::Duration> seconds = parseSeconds(word)) {
        FUZZ_REQUIRE(seconds->count() >= 0);
        // Whole microseconds read exactly: the text and the value agree.
        const std::optional<double> asNumber = parseNumber(word);
        // The slack is one microsecond for rounding plus a part that grows with the value, as a
        // double's error does: at 1e9 seconds it is two microseconds.
        FUZZ_REQUIRE(asNumber && std::fabs(*asNumber * 1e6 - static_cast<double>(seconds->count())) <= 1.0 + *asNumber * 1e-9);
    }
    return 0;
}
