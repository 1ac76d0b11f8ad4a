/*
 * Checks which byte strings Edid::parse takes as an EDID and which it turns down, working from the
 * block that SysfsFixture::makeEdid builds.
 */
#include "displayservices/Edid.h"

#include "SysfsFixture.h"

#include <gtest/gtest.h>

namespace {

using lumeno::displayservices::Edid;
using lumeno::testing::SysfsFixture;

TEST(Edid, AcceptsWholeBlocksWithHeaderAndChecksum)
{
    const std::vector<std::uint8_t> base = SysfsFixture::makeEdid("DEL", 0x4123, 77);
    std::vector<std::uint8_t> withExtension = base;
    // The added block is 128 zero bytes, which sum to 0, so a checksum taken over that block holds
    // as well.
    withExtension.resize(256, 0);

    std::optional<Edid> edid = Edid::parse(base);
    ASSERT_TRUE(edid);
    EXPECT_EQ(edid->manufacturer(), "DEL");
    EXPECT_EQ(edid->productCode(), 0x4123);
    EXPECT_TRUE(Edid::parse(withExtension));
}

TEST(Edid, RefusesAnythingElse)
{
    const std::vector<std::uint8_t> good = SysfsFixture::makeEdid("GSM", 1, 2);
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // Every changed() entry starts from its own copy of good. The all-zero block sums to 0 modulo
    // 256, so the checksum alone would let it through and the header has to refuse it. 192 bytes
    // are one and a half blocks of 128.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"short", changed([](auto& b) { b.resize(100); })},
        {"one byte too many", changed([](auto& b) { b.push_back(0); })},
        {"half a block extra", changed([](auto& b) { b.resize(192); })},
        {"far too large", changed([](auto& b) { b.resize(Edid::maximumSize + Edid::blockSize); })},
        {"bad header", changed([](auto& b) { b[0] = 0x01; })},
        {"bad checksum", changed([](auto& b) { b[127] ^= 0x01; })},
        {"all zero", std::vector<std::uint8_t>(128, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(Edid::parse(bytes)) << name;
    }
}

} // namespace
