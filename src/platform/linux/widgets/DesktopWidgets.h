/*
 * Implements the Widgets factory for Qt, so that callers can ask for controls without naming the
 * Qt-backed classes behind them.
 */
#pragma once

#include "platform/Widgets.h"

namespace lumeno::platform {

class QtFonts;

// Makes windows, labels, buttons and stacks on Qt Widgets.
class DesktopWidgets final : public Widgets {
public:
    explicit DesktopWidgets(const QtFonts& fonts) : fonts(fonts) {}

    std::unique_ptr<Window> makeWindow(Size contentSize, WindowStyle style) override;
    std::unique_ptr<Label> makeLabel(std::string text) override;
    std::unique_ptr<Label> makeWrappingLabel(std::string text) override;
    std::unique_ptr<Button> makeButton(std::string title, std::function<void()> action) override;
    std::unique_ptr<Checkbox> makeCheckbox(std::string title, std::function<void()> action) override;
    std::unique_ptr<StackView> makeStack(StackOrientation orientation) override;

private:
    // Held by reference and handed to the labels, so the fonts must outlive this object.
    const QtFonts& fonts;
};

} // namespace lumeno::platform
