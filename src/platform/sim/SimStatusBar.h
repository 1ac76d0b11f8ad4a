#pragma once

#include "platform/StatusBar.h"
#include "platform/sim/SimImages.h"
#include "platform/sim/SimMenu.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::sim {

class SimStatusButton final : public platform::StatusButton {
public:
    void setImage(std::shared_ptr<platform::Image> value) override { buttonImage = std::move(value); }
    platform::Image* image() const override { return buttonImage.get(); }
    void setImagePosition(platform::ImagePosition value) override { position = value; }
    void setFont(const platform::Font& value) override { buttonFont = value; }
    std::optional<platform::Font> font() const override { return buttonFont; }
    void setTitle(std::string value) override { buttonTitle = std::move(value); }
    void setToolTip(std::string value) override { buttonToolTip = std::move(value); }
    void setAccessibilityLabel(std::string value) override { label = std::move(value); }
    void setAccessibilityValue(std::string value) override { accessibilityValueText = std::move(value); }
    void setAppearsDisabled(bool value) override { disabledLook = value; }

    // Null without an image, or for an image the simulation did not make.
    const SimImage* simImage() const { return dynamic_cast<const SimImage*>(buttonImage.get()); }
    platform::ImagePosition imagePosition() const { return position; }
    const std::string& title() const { return buttonTitle; }
    const std::string& toolTip() const { return buttonToolTip; }
    const std::string& accessibilityLabel() const { return label; }
    const std::string& accessibilityValue() const { return accessibilityValueText; }
    bool appearsDisabled() const { return disabledLook; }

private:
    std::shared_ptr<platform::Image> buttonImage;
    platform::ImagePosition position = platform::ImagePosition::imageLeading;
    std::optional<platform::Font> buttonFont;
    std::string buttonTitle;
    std::string buttonToolTip;
    std::string label;
    std::string accessibilityValueText;
    bool disabledLook = false;
};

class SimStatusBar;

class SimStatusItem final : public platform::StatusItem {
public:
    SimStatusItem(SimStatusBar& bar, double length, bool withButton);
    ~SimStatusItem() override;
    SimStatusItem(const SimStatusItem&) = delete;
    SimStatusItem& operator=(const SimStatusItem&) = delete;

    void setLength(double value) override { itemLength = value; }
    double length() const override { return itemLength; }
    platform::StatusButton* button() override { return statusButton.get(); }
    void setMenu(std::unique_ptr<platform::Menu> menu) override;
    bool isVisible() const override;

    SimStatusButton* simButton() const { return statusButton.get(); }
    // Null until a menu is attached.
    SimMenu* simMenu() const { return itemMenu.get(); }
    bool isSquare() const { return itemLength == platform::squareStatusItemLength; }
    // What the menu bar shows, on one line: image, title, length and look.
    std::string describe() const;

private:
    SimStatusBar& bar;
    double itemLength;
    std::unique_ptr<SimStatusButton> statusButton;
    std::unique_ptr<SimMenu> itemMenu;
};

// The menu bar. Items stay in it while their owner keeps them.
class SimStatusBar final : public platform::StatusBar {
public:
    // Whether new items get a button (by default they do).
    void setGivesButtons(bool value) { givesButtons = value; }
    // Whether the desktop shows status items at all (by default it does): a
    // desktop without a tray takes items but shows none of them.
    void setShowsItems(bool value) { showsItems = value; }
    bool showsAnyItem() const { return showsItems; }

    std::unique_ptr<platform::StatusItem> makeStatusItem(double length) override;

    // The items in the bar now, oldest first.
    const std::vector<SimStatusItem*>& items() const { return shown; }
    // The only item in the bar; null when there is none or more than one.
    SimStatusItem* soleItem() const { return shown.size() == 1 ? shown.front() : nullptr; }

private:
    friend class SimStatusItem;
    void remove(const SimStatusItem* item);

    bool givesButtons = true;
    bool showsItems = true;
    std::vector<SimStatusItem*> shown;
};

} // namespace lumeno::sim
