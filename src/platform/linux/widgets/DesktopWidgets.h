#pragma once

#include "platform/Widgets.h"

namespace lumeno::platform {

// Makes windows, labels, buttons and stacks on Qt Widgets.
class DesktopWidgets final : public Widgets {
public:
    std::unique_ptr<Window> makeWindow(Size contentSize, WindowStyle style) override;
    std::unique_ptr<Label> makeLabel(std::string text) override;
    std::unique_ptr<Label> makeWrappingLabel(std::string text) override;
    std::unique_ptr<Button> makeButton(std::string title, std::function<void()> action) override;
    std::unique_ptr<StackView> makeStack(StackOrientation orientation) override;
};

} // namespace lumeno::platform
