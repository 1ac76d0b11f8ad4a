#include "platform/linux/widgets/SemanticColorRole.h"

namespace lumeno::platform {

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
