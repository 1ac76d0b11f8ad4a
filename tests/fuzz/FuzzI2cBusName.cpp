// I2C adapter names ("i2c-N") found next to connectors and under bus/i2c.
#include "displayservices/DdcBusLocator.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (const std::optional<unsigned> bus = lumeno::displayservices::DdcBusLocator::busNumber(name)) {
        FUZZ_REQUIRE(name.starts_with("i2c-"));
        const std::string_view digits = name.substr(4);
        // Leading zeros are skipped, since to_string writes none: "i2c-007" compares "7". For
        // "i2c-000" the search finds nothing, and the minimum keeps the last digit, so "0" remains
        // to compare.
        const std::size_t firstDigit = std::min(digits.find_first_not_of('0'), digits.size() - 1);
        FUZZ_REQUIRE(std::to_string(*bus) == digits.substr(firstDigit));
    }
    return 0;
}
