#include "platform/linux/texts/QtFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>

#include <algorithm>

namespace lumeno::platform {

namespace {

// When the theme names no smaller font, small text is drawn at the ratio the
// program's layout was made for (11 to 13 points).
constexpr double smallToRegular = 11.0 / 13.0;

} // namespace

double QtFonts::systemFontSize() const
{
    return QApplication::font().pointSizeF();
}

double QtFonts::smallSystemFontSize() const
{
    const double regular = systemFontSize();
    const double smallest = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF();
    return smallest > 0.0 && smallest < regular ? smallest : regular * smallToRegular;
}

QFont QtFonts::qtFont(const Font& font) const
{
    QFont drawn;
    switch (font.family) {
    case Font::Family::system:
        drawn = QApplication::font();
        break;
    case Font::Family::monospacedDigitSystem:
        // Qt 6.4 cannot ask for tabular figures, and the user-interface
        // fonts of Linux desktops (Cantarell, Noto Sans, DejaVu Sans) have
        // equal-width digits already; a monospaced family would look out of
        // place next to the icon.
        drawn = QApplication::font();
        break;
    case Font::Family::menuBar:
        // The tray's label is drawn by the panel, in the desktop's menu font.
        drawn = QApplication::font("QMenu");
        break;
    }
    if (font.pointSize > 0.0) {
        drawn.setPointSizeF(font.pointSize);
    }
    drawn.setWeight(font.weight == Font::Weight::semibold ? QFont::DemiBold : QFont::Normal);
    return drawn;
}

double QtFonts::textWidth(std::string_view text, const Font& font) const
{
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::max(0.0, QFontMetricsF(qtFont(font)).horizontalAdvance(line));
}

} // namespace lumeno::platform
