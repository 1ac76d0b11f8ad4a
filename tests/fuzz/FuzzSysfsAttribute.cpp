// The texts of sysfs attributes: white space around a value, and numbers.
#include "displayservices/SysfsRoot.h"

#include "FuzzCheck.h"

#include <cctype>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::displayservices::SysfsRoot;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view trimmed = SysfsRoot::trimmedAttribute(text);
    FUZZ_REQUIRE(trimmed.empty() || (trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size()));
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    FUZZ_REQUIRE(trimmed.empty() || (!isSpace(trimmed.front()) && !isSpace(trimmed.back())));

    if (const std::optional<std::uint64_t> number = SysfsRoot::parseNumber(text)) {
        // Only plain decimals: the digits read back as the same value.
        FUZZ_REQUIRE(!trimmed.empty());
        for (char c : trimmed) {
            FUZZ_REQUIRE(c >= '0' && c <= '9');
        }
        const std::size_t firstDigit = std::min(trimmed.find_first_not_of('0'), trimmed.size() - 1);
        FUZZ_REQUIRE(std::to_string(*number) == trimmed.substr(firstDigit));
    }
    return 0;
}
