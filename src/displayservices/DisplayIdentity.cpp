#include "displayservices/DisplayIdentity.h"

#include <string>

namespace lumeno::displayservices {

platform::DisplayID displayIDForConnector(unsigned card, std::string_view connectorName,
                                          std::optional<std::uint64_t> kernelConnectorID)
{
    constexpr std::uint64_t kernelIDLimit = std::uint64_t{1} << 24;
    constexpr unsigned cardLimit = 0x80; // keeps the top bit free for hashed ids
    if (kernelConnectorID && *kernelConnectorID != 0 && *kernelConnectorID < kernelIDLimit && card < cardLimit) {
        return static_cast<platform::DisplayID>((card << 24) | *kernelConnectorID);
    }
    // FNV-1a: simple, well spread, and the same in every process.
    constexpr std::uint32_t offsetBasis = 2166136261u;
    constexpr std::uint32_t prime = 16777619u;
    constexpr std::uint32_t hashedBit = 0x80000000u;
    std::uint32_t hash = offsetBasis;
    const std::string key = "card" + std::to_string(card) + "-" + std::string(connectorName);
    for (unsigned char c : key) {
        hash = (hash ^ c) * prime;
    }
    return hash | hashedBit;
}

} // namespace lumeno::displayservices
