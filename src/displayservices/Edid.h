#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumeno::displayservices {

// A monitor's identification block as the kernel hands it out. Only blocks
// that pass the basic checks (whole 128-byte blocks, the fixed header, a
// valid checksum of the base block) become an Edid.
class Edid {
public:
    static constexpr std::size_t blockSize = 128;
    // 256 blocks is the most any extension scheme can address.
    static constexpr std::size_t maximumSize = 256 * blockSize;

    static std::optional<Edid> parse(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t, blockSize> baseBlock() const;
    const std::vector<std::uint8_t>& bytes() const { return data; }
    // The three-letter manufacturer code, e.g. "DEL".
    std::string manufacturer() const;
    std::uint16_t productCode() const;

    friend bool operator==(const Edid&, const Edid&) = default;

private:
    explicit Edid(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}

    std::vector<std::uint8_t> data;
};

} // namespace lumeno::displayservices
