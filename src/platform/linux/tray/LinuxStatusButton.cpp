/*
 * Each setter here stores its value, then calls onChange, even for an equal value. LinuxStatusItem
 * answers with one queued refresh, so several setters in a row cost a single update.
 */
#include "platform/linux/tray/LinuxStatusButton.h"

#include <utility>

namespace lumeno::platform {

void LinuxStatusButton::setImage(std::shared_ptr<Image> image)
{
    // Null is allowed: the item then shows its default icon.
    buttonImage = std::move(image);
    onChange();
}

void LinuxStatusButton::setImagePosition(ImagePosition value)
{
    // Any position but imageLeading leaves the panel label empty.
    position = value;
    onChange();
}

void LinuxStatusButton::setTitle(std::string title)
{
    buttonTitle = std::move(title);
    onChange();
}

void LinuxStatusButton::setToolTip(std::string toolTip)
{
    buttonToolTip = std::move(toolTip);
    onChange();
}

void LinuxStatusButton::setAccessibilityLabel(std::string text)
{
    label = std::move(text);
    onChange();
}

void LinuxStatusButton::setAccessibilityValue(std::string text)
{
    value = std::move(text);
    onChange();
}

void LinuxStatusButton::setAppearsDisabled(bool value)
{
    dimmed = value;
    onChange();
}

} // namespace lumeno::platform
