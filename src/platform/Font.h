#pragma once

#include <string_view>

namespace lumeno::platform {

// A font as the program asks for it; the platform decides the face.
struct Font {
    enum class Family {
        system,                // the standard user-interface font
        monospacedDigitSystem, // the same, with digits of equal width
        menuBar,               // the menu bar's own font
    };
    enum class Weight { regular, semibold };

    Family family = Family::system;
    double pointSize = 0.0; // 0 asks for the family's default size
    Weight weight = Weight::regular;

    friend bool operator==(const Font&, const Font&) = default;
};

class Fonts {
public:
    virtual ~Fonts() = default;

    // The standard and the small point sizes of the user-interface font.
    virtual double systemFontSize() const = 0;
    virtual double smallSystemFontSize() const = 0;

    // Width in points of `text` drawn on one line in `font`.
    virtual double textWidth(std::string_view text, const Font& font) const = 0;
};

} // namespace lumeno::platform
