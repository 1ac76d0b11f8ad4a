/*
 * Sets up a QPushButton that keeps to the width of its size hint, and maps the bezel style to Qt's
 * flat flag.
 */
#include "platform/linux/widgets/WidgetButton.h"

namespace lumeno::platform {

WidgetButton::WidgetButton(std::string title, std::function<void()> action)
    : WidgetButtonOf(std::make_unique<QPushButton>(), title, std::move(action))
{
    QPushButton& button = qtWidget();
    // Otherwise Enter in a dialog could press the button merely because it has the focus.
    button.setAutoDefault(false);
    QSizePolicy policy = button.sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    button.setSizePolicy(policy);
}

void WidgetButton::setBezelStyle(BezelStyle style)
{
    qtWidget().setFlat(style == BezelStyle::recessed);
}

} // namespace lumeno::platform
