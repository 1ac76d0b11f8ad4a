#pragma once

#include "platform/Font.h"

#include <QFont>

namespace lumeno::platform {

// Font sizes and text widths from Qt's fonts (the application font the
// desktop's platform theme chose). Widths are in Qt's device-independent
// pixels, the unit of every window and label size on this platform.
class QtFonts final : public Fonts {
public:
    double systemFontSize() const override;
    double smallSystemFontSize() const override;
    double textWidth(std::string_view text, const Font& font) const override;

    // The Qt font that draws `font`.
    QFont qtFont(const Font& font) const;
};

} // namespace lumeno::platform
