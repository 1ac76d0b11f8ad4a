#pragma once

namespace lumeno {

// The two brightness keys, and the two ways a step can go.
enum class BrightnessDirection { up, down };

} // namespace lumeno
