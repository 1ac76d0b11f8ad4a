/*
 * Makes each control as a new object of its Qt-backed class and hands it to the caller, who owns
 * it from then on; the factory keeps no reference to it. Titles, texts and actions are moved
 * along, and only the labels are given the fonts.
 */
#include "platform/linux/widgets/DesktopWidgets.h"

#include "platform/linux/widgets/WidgetButton.h"
#include "platform/linux/widgets/WidgetCheckbox.h"
#include "platform/linux/widgets/WidgetLabel.h"
#include "platform/linux/widgets/WidgetStack.h"
#include "platform/linux/widgets/WidgetWindow.h"

namespace lumeno::platform {

std::unique_ptr<Window> DesktopWidgets::makeWindow(Size contentSize, WindowStyle style)
{
    return std::make_unique<WidgetWindow>(contentSize, style);
}

std::unique_ptr<Label> DesktopWidgets::makeLabel(std::string text)
{
    return std::make_unique<WidgetLabel>(fonts, std::move(text), WidgetLabel::Wrapping::singleLine);
}

// Differs from makeLabel in the wrapping mode alone; both make the same class.
std::unique_ptr<Label> DesktopWidgets::makeWrappingLabel(std::string text)
{
    return std::make_unique<WidgetLabel>(fonts, std::move(text), WidgetLabel::Wrapping::wrapping);
}

std::unique_ptr<Button> DesktopWidgets::makeButton(std::string title, std::function<void()> action)
{
    return std::make_unique<WidgetButton>(std::move(title), std::move(action));
}

std::unique_ptr<Checkbox> DesktopWidgets::makeCheckbox(std::string title, std::function<void()> action)
{
    return std::make_unique<WidgetCheckbox>(std::move(title), std::move(action));
}

std::unique_ptr<StackView> DesktopWidgets::makeStack(StackOrientation orientation)
{
    return std::make_unique<WidgetStack>(orientation);
}

} // namespace lumeno::platform
