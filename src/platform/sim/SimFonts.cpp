/*
 * Derives text widths from character count, font size and weight alone, so equal input measures
 * equal on every machine.
 */
#include "platform/sim/SimFonts.h"

namespace lumeno::sim {

double SimFonts::effectiveSize(const platform::Font& font)
{
    if (font.pointSize > 0.0) {
        return font.pointSize;
    }
    return font.family == platform::Font::Family::menuBar ? menuBarSize : standardSize;
}

std::size_t SimFonts::characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (unsigned char c : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts "…" (E2 80 A6)
        // once.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

double SimFonts::textWidth(std::string_view text, const platform::Font& font) const
{
    const double weightFactor = font.weight == platform::Font::Weight::semibold ? 1.1 : 1.0;
    // Two regular characters at 13 points give 2 * 13 * 0.6 = 15.6.
    return static_cast<double>(characterCount(text)) * effectiveSize(font) * 0.6 * weightFactor;
}

} // namespace lumeno::sim
