#pragma once

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Size.h"
#include "platform/StackView.h"
#include "platform/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

// Makes windows and the views that go into them. Main thread only; the
// caller owns what it gets.
class Widgets {
public:
    virtual ~Widgets() = default;

    // A window, not yet visible, whose content area has `contentSize`.
    virtual std::unique_ptr<Window> makeWindow(Size contentSize, WindowStyle style) = 0;

    virtual std::unique_ptr<Label> makeLabel(std::string text) = 0;
    virtual std::unique_ptr<Label> makeWrappingLabel(std::string text) = 0;

    // A push button; `action` runs on each click (an empty one does nothing).
    virtual std::unique_ptr<Button> makeButton(std::string title, std::function<void()> action) = 0;
    // A check box with its title, unchecked; `action` runs on each click.
    virtual std::unique_ptr<Checkbox> makeCheckbox(std::string title, std::function<void()> action) = 0;

    virtual std::unique_ptr<StackView> makeStack(StackOrientation orientation) = 0;
};

} // namespace lumeno::platform
