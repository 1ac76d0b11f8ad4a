#pragma once

#include <string>

namespace lumeno::platform {

// The brightness shown on screen for a moment after a step, the way the
// desktop shows its own level changes. Panels that draw no title beside a
// status item show nothing of the percentage; this is what such a person
// sees instead.
class LevelIndicator {
public:
    virtual ~LevelIndicator() = default;

    // `level` lies in 0…1; `text` is the same level as the menu writes it.
    // Each call replaces what the previous one showed.
    virtual void showLevel(float level, const std::string& text) = 0;
    // Takes the level off the screen; does nothing when none is shown.
    virtual void hideLevel() = 0;
};

} // namespace lumeno::platform
