// Folder names under class/drm, and the display ids made from them.
#include "displayservices/DisplayIdentity.h"
#include "displayservices/DrmConnector.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumeno::displayservices;
    // The first eight bytes, when there are enough, stand for the kernel's
    // connector_id attribute.
    std::optional<std::uint64_t> kernelID;
    if (size >= sizeof(std::uint64_t)) {
        std::uint64_t value = 0;
        std::memcpy(&value, data, sizeof value);
        kernelID = value;
    }
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const std::optional<ConnectorName> parsed = parseConnectorEntry(entry);
    if (!parsed) {
        return 0;
    }
    FUZZ_REQUIRE(entry.starts_with("card"));
    FUZZ_REQUIRE(!parsed->name.empty() && entry.ends_with("-" + parsed->name));
    FUZZ_REQUIRE(parsed->name.find('/') == std::string::npos);
    connectorKind(parsed->name);
    FUZZ_REQUIRE(displayIDForConnector(parsed->card, parsed->name, kernelID) != 0);
    FUZZ_REQUIRE(displayIDForConnector(parsed->card, parsed->name, std::nullopt) ==
                 displayIDForConnector(parsed->card, parsed->name, std::nullopt));
    return 0;
}
