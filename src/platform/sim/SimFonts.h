#pragma once

#include "platform/Font.h"

namespace lumeno::sim {

// A deterministic text-metrics model: every character is as wide as 0.6 of
// the font's point size (digits included, so monospaced digits change
// nothing), and a semibold face is a tenth wider.
class SimFonts final : public platform::Fonts {
public:
    static constexpr double standardSize = 13.0;
    static constexpr double smallSize = 11.0;
    static constexpr double menuBarSize = 14.0;

    double systemFontSize() const override { return standardSize; }
    double smallSystemFontSize() const override { return smallSize; }
    double textWidth(std::string_view text, const platform::Font& font) const override;

    // The size a font is drawn at, with 0 meaning its family's default.
    static double effectiveSize(const platform::Font& font);
    // Characters, not bytes: "…" and "—" count once.
    static std::size_t characterCount(std::string_view utf8);
};

} // namespace lumeno::sim
