#pragma once

#include "platform/Font.h"
#include "platform/SemanticColor.h"

#include <QFont>
#include <QPalette>

namespace lumeno::platform {

// The desktop's font for what the program asks: the user-interface font (the
// menu bar's for menuBar) at the size asked for, or at the desktop's own size
// when the program leaves the size to the platform.
QFont qtFont(const Font& font);

// The palette role a semantic colour reads from, so that text follows the
// desktop's light or dark theme.
QPalette::ColorRole paletteRole(SemanticColor color);

} // namespace lumeno::platform
