#pragma once

#include "platform/SemanticColor.h"

#include <QPalette>

namespace lumeno::platform {

// The palette role a semantic colour reads from, so that text follows the
// desktop's light or dark theme.
QPalette::ColorRole paletteRole(SemanticColor color);

} // namespace lumeno::platform
