// EDID blocks as a connector's sysfs file hands them out.
#include "displayservices/Edid.h"

#include "FuzzCheck.h"

#include <algorithm>
#include <cstdint>

// Inputs the parser refuses end the run early; everything after that holds only for accepted ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using lumeno::displayservices::Edid;
    const std::optional<Edid> edid = Edid::parse({data, size});
    if (!edid) {
        return 0;
    }
    FUZZ_REQUIRE(size % Edid::blockSize == 0 && size <= Edid::maximumSize);
    // The four-iterator form compares lengths too, so a shortened copy fails.
    FUZZ_REQUIRE(std::equal(edid->bytes().begin(), edid->bytes().end(), data, data + size));
    const std::string manufacturer = edid->manufacturer();
    FUZZ_REQUIRE(manufacturer.size() == 3);
    FUZZ_REQUIRE(std::all_of(manufacturer.begin(), manufacturer.end(),
                             [](char c) { return (c >= 'A' && c <= 'Z') || c == '?'; }));
    // The low byte comes first: 0x34 then 0x12 gives 0x1234.
    FUZZ_REQUIRE(edid->productCode() == (data[10] | (data[11] << 8)));
    // Comparing addresses requires a view into the stored bytes, not a copy.
    FUZZ_REQUIRE(edid->baseBlock().data() == edid->bytes().data());
    return 0;
}
