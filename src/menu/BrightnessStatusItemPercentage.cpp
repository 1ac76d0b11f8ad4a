#include "menu/BrightnessStatusItem.h"

#include "menu/StatusMenuWindow.h"

#include <chrono>
#include <cmath>

namespace lumeno {

namespace {

using namespace std::chrono_literals;

// How long the percentage stays next to the icon after the last step.
constexpr platform::Duration percentageVisibleFor = 1500ms;
// Room for the icon and the margins beside the text.
constexpr double percentagePadding = 38.0;
// The widest value: the item keeps one width while the digits change.
constexpr float widestValue = 1.0f;

} // namespace

std::string BrightnessStatusItem::percentText(float value) const
{
    return facilities.percentFormatter.percentText(static_cast<double>(value));
}

void BrightnessStatusItem::updateBrightness(std::optional<float> value)
{
    brightness = value;
    const std::string text = value ? percentText(*value) : std::string(noValueText);
    percentageItem->setTitle(text);
    if (menuWindow) {
        menuWindow->setLevel(text);
    }
    platform::StatusButton* button = item->button();
    if (button != nullptr) {
        button->setAccessibilityValue(text);
        button->setAppearsDisabled(!value.has_value());
    }
    if (!value) {
        hidePercentage();
        return;
    }
    // Follow the value while it is shown, but leave the countdown alone: only
    // a successful step (showPercentage) keeps the text up longer.
    if (hidePercentageWork) {
        if (button != nullptr) {
            button->setTitle(text);
        }
        facilities.levelIndicator.showLevel(*value, text);
    }
}

void BrightnessStatusItem::showPercentage()
{
    if (hidePercentageWork) {
        hidePercentageWork->cancel();
    }
    platform::StatusButton* button = item->button();
    if (button != nullptr) {
        button->setTitle(percentageItem->title());
        button->setImagePosition(platform::ImagePosition::imageLeading);
    }
    std::optional<platform::Font> font = button != nullptr ? button->font() : std::nullopt;
    if (!font) {
        font = platform::Font{platform::Font::Family::menuBar, 0.0, platform::Font::Weight::regular};
    }
    const double textWidth = facilities.fonts.textWidth(percentText(widestValue), *font);
    item->setLength(std::ceil(textWidth) + percentagePadding);
    // Beside the title, not instead of it: many panels draw no title at all.
    if (brightness) {
        facilities.levelIndicator.showLevel(*brightness, percentageItem->title());
    }

    // Weak: a status item released in the meantime is simply not hidden.
    hidePercentageWork = platform::WorkItem::make(
        [weakSelf = weakFactory.weakPtr(), &mainQueue = facilities.mainQueue] {
            platform::requireMainThread(mainQueue, "BrightnessStatusItem hide percentage");
            if (BrightnessStatusItem* self = weakSelf.get()) {
                self->hidePercentage();
            }
        });
    facilities.mainQueue.asyncAfter(percentageVisibleFor, hidePercentageWork);
}

void BrightnessStatusItem::hidePercentage()
{
    if (hidePercentageWork) {
        hidePercentageWork->cancel();
    }
    hidePercentageWork.reset();
    if (platform::StatusButton* button = item->button()) {
        button->setTitle("");
        button->setImagePosition(platform::ImagePosition::imageOnly);
    }
    item->setLength(platform::squareStatusItemLength);
    facilities.levelIndicator.hideLevel();
}

} // namespace lumeno
