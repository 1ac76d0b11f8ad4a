#pragma once

#include "platform/StatusBar.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumeno::platform {

// The status item's face as the program sets it. It only keeps the values;
// LinuxStatusItem turns them into what panels show.
class LinuxStatusButton final : public StatusButton {
public:
    void setImage(std::shared_ptr<Image> value) override;
    Image* image() const override { return buttonImage.get(); }
    void setImagePosition(ImagePosition value) override;
    void setFont(const Font& value) override { buttonFont = value; }
    std::optional<Font> font() const override { return buttonFont; }
    void setTitle(std::string value) override;
    void setToolTip(std::string value) override;
    void setAccessibilityLabel(std::string value) override;
    void setAccessibilityValue(std::string value) override;
    void setAppearsDisabled(bool value) override;

    ImagePosition imagePosition() const { return position; }
    const std::string& title() const { return buttonTitle; }
    const std::string& toolTip() const { return buttonToolTip; }
    const std::string& accessibilityLabel() const { return label; }
    const std::string& accessibilityValue() const { return value; }
    bool appearsDisabled() const { return dimmed; }

    // Told after every change of what panels may show.
    std::function<void()> onChange = [] {};

private:
    std::shared_ptr<Image> buttonImage;
    ImagePosition position = ImagePosition::imageLeading;
    std::optional<Font> buttonFont;
    std::string buttonTitle;
    std::string buttonToolTip;
    std::string label;
    std::string value;
    bool dimmed = false;
};

} // namespace lumeno::platform
