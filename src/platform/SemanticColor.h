#pragma once

namespace lumeno::platform {

// Colours that follow the system's appearance rather than a fixed value.
enum class SemanticColor {
    label,          // the colour of primary text
    secondaryLabel, // explanations and hints, drawn less prominently
};

} // namespace lumeno::platform
