/*
 * Checks the text forms used in the simulator's output: escaped quotes, times, and numbers with
 * fixed or shortened decimals.
 */
#include "simulator/Formats.h"

#include <gtest/gtest.h>

namespace {

using namespace lumeno::simulator;
using lumeno::platform::Duration;

TEST(FormatsTest, QuotesTextWithEscapes)
{
    EXPECT_EQ(quoted("plain"), "\"plain\"");
    EXPECT_EQ(quoted("a \"b\" c\\d\ne"), "\"a \\\"b\\\" c\\\\d\\ne\"");
    EXPECT_EQ(quoted("Check Setup\u2026"), "\"Check Setup\u2026\"");
}

TEST(FormatsTest, PrintsVirtualTimeWithThreePlaces)
{
    EXPECT_EQ(seconds(Duration(0)), "0.000");
    EXPECT_EQ(seconds(Duration(400'000)), "0.400");
    EXPECT_EQ(seconds(Duration(12'400'000)), "12.400");
    EXPECT_EQ(seconds(Duration(6'400'000)), "6.400");
    // Rounds to the nearest millisecond rather than cutting off: 999,500 microseconds are 999.5 ms
    // and go up to 1.000, while 1,000,499 are 1000.499 ms and go down to it.
    EXPECT_EQ(seconds(Duration(999'500)), "1.000");
    EXPECT_EQ(seconds(Duration(1'000'499)), "1.000");
}

TEST(FormatsTest, PrintsNumbersAsTheSectionsWantThem)
{
    EXPECT_EQ(fixed(0.4625f, 4), "0.4625");
    EXPECT_EQ(fixed(0.4f, 4), "0.4000");
    EXPECT_EQ(measure(560.0), "560");
    EXPECT_EQ(measure(175.5), "175.5");
    EXPECT_EQ(boolean(true), "true");
}

} // namespace
