/*
 * Pins down which texts AppcastVersion::parse() accepts and how the parsed versions compare,
 * including the numeric order of their dotted parts.
 */
#include "AppcastVersion.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

TEST(AppcastVersion, ComparesDottedNumbersAsNumbers)
{
    struct Case {
        const char* older;
        const char* newer;
    };
    // As text, 1.10 would sort before 1.9 and 10 before 2. A longer version is newer only if an
    // extra part is not zero, as in 1.2.3.0.1.
    const Case cases[] = {
        {"1.9", "1.10"},    {"1.2", "1.2.1"},       {"0.9.9", "1"},   {"2", "10"},
        {"1.0.9", "1.1"},   {"99999999", "999999999"}, {"1.2.3", "1.2.3.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " < " + c.newer);
        const auto older = AppcastVersion::parse(c.older);
        const auto newer = AppcastVersion::parse(c.newer);
        ASSERT_TRUE(older && newer);
        EXPECT_LT(*older, *newer);
        EXPECT_GT(*newer, *older);
        EXPECT_NE(*older, *newer);
    }
}

TEST(AppcastVersion, TrailingZerosAndSpacesDoNotMakeAVersionDifferent)
{
    const auto plain = AppcastVersion::parse("1.2");
    const auto padded = AppcastVersion::parse(" \n1.2.0.0\t");
    ASSERT_TRUE(plain && padded);
    EXPECT_EQ(*plain, *padded);
    // The text loses the surrounding whitespace but keeps the zeros that comparison ignores.
    EXPECT_EQ(padded->text(), "1.2.0.0");
}

TEST(AppcastVersion, RefusesWhatIsNotAReleaseVersion)
{
    // The last three are a ten-digit part, nine parts, and a full-width digit that is not ASCII.
    for (const char* text : {"", "  ", "2.0-beta", "2.0b1", "v2", "1..2", ".1", "1.", "1.2 3", "-1", "+1",
                             "1.1234567890", "1.2.3.4.5.6.7.8.9", "１.2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(AppcastVersion::parse(text).has_value());
    }
}

} // namespace
} // namespace lumeno::platform
