/*
 * Checks font sizes and text widths by comparing measurements with each other instead of with
 * fixed numbers, because the real values depend on the fonts of the machine that runs the tests.
 */
#include "platform/linux/texts/QtFonts.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

using Family = Font::Family;
using Weight = Font::Weight;

TEST(QtFontsTest, SizesComeFromTheApplicationFont)
{
    const QtFonts fonts;
    EXPECT_GT(fonts.systemFontSize(), 0.0);
    EXPECT_GT(fonts.smallSystemFontSize(), 0.0);
    EXPECT_LT(fonts.smallSystemFontSize(), fonts.systemFontSize());
}

TEST(QtFontsTest, WidthsFollowTextSizeAndWeight)
{
    const QtFonts fonts;
    const double size = fonts.systemFontSize();
    const Font regular{Family::system, size, Weight::regular};
    const Font bold{Family::system, size, Weight::semibold};
    const Font large{Family::system, 2 * size, Weight::regular};

    EXPECT_EQ(fonts.textWidth("", regular), 0.0);
    EXPECT_GT(fonts.textWidth("Check Again", regular), fonts.textWidth("Check", regular));
    EXPECT_GT(fonts.textWidth("Check Again", bold), fonts.textWidth("Check Again", regular));
    // Twice the size gives only about twice the width, as glyph advances may be hinted or rounded.
    // The tolerance is a tenth of the regular width: for a regular width of 100, 190 to 210
    // passes.
    EXPECT_NEAR(fonts.textWidth("Check Again", large), 2 * fonts.textWidth("Check Again", regular),
                0.1 * fonts.textWidth("Check Again", regular));
    EXPECT_EQ(fonts.textWidth("Lumeno", {Family::system, 0.0, Weight::regular}), fonts.textWidth("Lumeno", regular))
        << "size 0 is the family's own size";
    // Multi-byte UTF-8 counts as characters: "…" is one glyph, not three.
    EXPECT_LT(fonts.textWidth("\u2026", regular), fonts.textWidth("...", regular) * 1.5);
}

TEST(QtFontsTest, PercentagesKeepTheirWidthWhateverTheDigits)
{
    const QtFonts fonts;
    for (Family family : {Family::monospacedDigitSystem, Family::menuBar}) {
        const Font font{family, 0.0, Weight::regular};
        EXPECT_GT(fonts.textWidth("100%", font), 0.0);
        // In many fonts a 1 is narrower than an 8, so equal widths here call for digits of one
        // width. A percentage that changes in place then does not shift what stands next to it.
        EXPECT_DOUBLE_EQ(fonts.textWidth("11%", font), fonts.textWidth("88%", font));
    }
}

} // namespace
} // namespace lumeno::platform
