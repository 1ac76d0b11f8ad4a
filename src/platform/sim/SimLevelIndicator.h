#pragma once

#include "platform/LevelIndicator.h"

#include <optional>
#include <string>

namespace lumeno::sim {

// Records the level the program puts on screen.
class SimLevelIndicator final : public platform::LevelIndicator {
public:
    struct Shown {
        float level;
        std::string text;
    };

    void showLevel(float level, const std::string& text) override
    {
        current = Shown{level, text};
        ++timesShown;
    }
    void hideLevel() override { current.reset(); }

    // What is on screen now; absent while nothing is.
    const std::optional<Shown>& shown() const { return current; }
    // How often a level was put on screen, replacements included.
    int showCount() const { return timesShown; }

private:
    std::optional<Shown> current;
    int timesShown = 0;
};

} // namespace lumeno::sim
