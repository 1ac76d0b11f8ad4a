/*
 * Passes a new QCheckBox to the shared button base, which connects its click.
 */
#include "platform/linux/widgets/WidgetCheckbox.h"

namespace lumeno::platform {

WidgetCheckbox::WidgetCheckbox(std::string title, std::function<void()> action)
    : WidgetButtonOf(std::make_unique<QCheckBox>(), title, std::move(action))
{
}

} // namespace lumeno::platform
