#pragma once

#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Menu.h"

#include <memory>
#include <optional>
#include <string>

namespace lumeno::platform {

// A status item of this length is as wide as the menu bar is high.
inline constexpr double squareStatusItemLength = -2.0;

// Where a button's image stands relative to its title.
enum class ImagePosition {
    imageOnly,    // the title is not drawn
    imageLeading, // the image, then the title
};

// The clickable face of a status item in the menu bar.
class StatusButton {
public:
    virtual ~StatusButton() = default;

    virtual void setImage(std::shared_ptr<Image> image) = 0;
    // Null while the button has no image.
    virtual Image* image() const = 0;
    virtual void setImagePosition(ImagePosition position) = 0;
    virtual void setFont(const Font& font) = 0;
    // Absent while the button draws in the platform's default font.
    virtual std::optional<Font> font() const = 0;
    virtual void setTitle(std::string title) = 0;
    virtual void setToolTip(std::string toolTip) = 0;
    virtual void setAccessibilityLabel(std::string label) = 0;
    virtual void setAccessibilityValue(std::string value) = 0;
    // Dims the button without making it unclickable.
    virtual void setAppearsDisabled(bool appearsDisabled) = 0;
};

// One item in the system menu bar. It stays there until it is destroyed.
class StatusItem {
public:
    virtual ~StatusItem() = default;

    // Width in points, or squareStatusItemLength.
    virtual void setLength(double length) = 0;
    virtual double length() const = 0;
    // Null when the platform gives this item no button; the menu still works.
    virtual StatusButton* button() = 0;
    // The menu that opens on a click; the item owns it from now on.
    virtual void setMenu(std::unique_ptr<Menu> menu) = 0;
    // Whether the person can see the item and open its menu. False where the
    // desktop has no place for status items at all; while that is not known
    // yet, the item counts as visible.
    virtual bool isVisible() const = 0;
};

class StatusBar {
public:
    virtual ~StatusBar() = default;

    virtual std::unique_ptr<StatusItem> makeStatusItem(double length) = 0;
};

} // namespace lumeno::platform
