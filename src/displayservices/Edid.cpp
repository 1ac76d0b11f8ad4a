/*
 * Turns raw bytes into an Edid once size, header and checksum hold, then decodes the maker and
 * product from fixed offsets. The constructor is private, so bytes get in through parse alone, and
 * the accessors rely on its checks and index without testing bounds.
 */
#include "displayservices/Edid.h"

#include <algorithm>
#include <numeric>

namespace lumeno::displayservices {

std::optional<Edid> Edid::parse(std::span<const std::uint8_t> bytes)
{
    constexpr std::array<std::uint8_t, 8> header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // An empty span fails the first test; the largest size accepted is 256 * 128 = 32768 bytes.
    if (bytes.size() < blockSize || bytes.size() % blockSize != 0 || bytes.size() > maximumSize) {
        return std::nullopt;
    }
    if (!std::equal(header.begin(), header.end(), bytes.begin())) {
        return std::nullopt;
    }
    // The base block's bytes add up to 0 modulo 256.
    const unsigned sum = std::accumulate(bytes.begin(), bytes.begin() + blockSize, 0u);
    if (sum % 256 != 0) {
        return std::nullopt;
    }
    return Edid(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::span<const std::uint8_t, Edid::blockSize> Edid::baseBlock() const
{
    return std::span<const std::uint8_t, blockSize>(data.data(), blockSize);
}

std::string Edid::manufacturer() const
{
    // Three 5-bit letters, 1 = 'A', big-endian in bytes 8 and 9.
    const unsigned packed = (unsigned{data[8]} << 8) | data[9];
    std::string code;
    // Bytes 0x10 0xAC pack to 0x10AC, which splits into 4, 5 and 12, or "DEL". The values 0 and 27
    // to 31 stand for no letter and become '?'.
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (packed >> shift) & 0x1F;
        code += (letter >= 1 && letter <= 26) ? static_cast<char>('A' + letter - 1) : '?';
    }
    return code;
}

std::uint16_t Edid::productCode() const
{
    // Little-endian, unlike the manufacturer code: bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(data[10] | (data[11] << 8));
}

} // namespace lumeno::displayservices
