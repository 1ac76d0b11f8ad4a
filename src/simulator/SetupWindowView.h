#pragma once

#include <optional>

namespace lumeno::sim {
class SimButton;
class SimLabel;
class SimStackView;
class SimWindow;
} // namespace lumeno::sim

namespace lumeno::simulator {

// The setup window's parts, found by their place in its content: the
// summary, the three sections (status, detail, and a button for the first
// two), the usage hint, the help button and its text, and the row with Check
// Again and Close. The window builds them once and keeps them, so a view is
// valid as long as the window.
class SetupWindowView {
public:
    struct Section {
        const sim::SimStackView& stack;
        const sim::SimLabel& status;
        const sim::SimLabel& detail;
    };

    // Absent when the content is not laid out as the setup window's.
    static std::optional<SetupWindowView> of(const sim::SimWindow& window);

    const sim::SimWindow& window;
    const sim::SimLabel& summary;
    Section installation;
    Section permission;
    Section key;
    const sim::SimButton& settingsButton;
    const sim::SimLabel& usageHint;
    const sim::SimButton& recoveryButton;
    const sim::SimLabel& recovery;
    const sim::SimButton& checkAgainButton;
};

} // namespace lumeno::simulator
