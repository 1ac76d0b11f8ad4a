#include "platform/linux/widgets/TextStyle.h"

#include <QApplication>

namespace lumeno::platform {

QFont qtFont(const Font& font)
{
    // Digits of the common desktop faces are already of equal width, and Qt
    // has no switch for tabular figures before 6.6.
    QFont result = font.family == Font::Family::menuBar ? QApplication::font("QMenuBar") : QApplication::font();
    if (font.pointSize > 0.0) {
        result.setPointSizeF(font.pointSize);
    }
    result.setWeight(font.weight == Font::Weight::semibold ? QFont::DemiBold : QFont::Normal);
    return result;
}

QPalette::ColorRole paletteRole(SemanticColor color)
{
    switch (color) {
    case SemanticColor::label:
        return QPalette::WindowText;
    case SemanticColor::secondaryLabel:
        // The theme's dimmed text: readable on light and dark backgrounds
        // alike, unlike a fixed grey.
        return QPalette::PlaceholderText;
    }
    return QPalette::WindowText;
}

} // namespace lumeno::platform
