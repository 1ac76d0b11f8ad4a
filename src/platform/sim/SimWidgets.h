#pragma once

#include "platform/Font.h"
#include "platform/Widgets.h"
#include "platform/sim/SimWindow.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lumeno::sim {

// Makes simulated windows and views measured with `fonts`, and keeps track
// of the windows alive, so that a test or the simulator can find a window
// without going through the code that owns it.
class SimWidgets final : public platform::Widgets {
public:
    explicit SimWidgets(const platform::Fonts& fonts);

    std::unique_ptr<platform::Window> makeWindow(platform::Size contentSize, platform::WindowStyle style) override;
    std::unique_ptr<platform::Label> makeLabel(std::string text) override;
    std::unique_ptr<platform::Label> makeWrappingLabel(std::string text) override;
    std::unique_ptr<platform::Button> makeButton(std::string title, std::function<void()> action) override;
    std::unique_ptr<platform::Checkbox> makeCheckbox(std::string title, std::function<void()> action) override;
    std::unique_ptr<platform::StackView> makeStack(platform::StackOrientation orientation) override;

    // Live windows, oldest first.
    const std::vector<SimWindow*>& windows() const { return *registry; }
    // The oldest live window with this title, or null.
    SimWindow* window(std::string_view title) const;

private:
    const platform::Fonts& fonts;
    std::shared_ptr<SimWindow::Registry> registry;
};

} // namespace lumeno::sim
