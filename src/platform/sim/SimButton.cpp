#include "platform/sim/SimButton.h"

namespace lumeno::sim {

SimButton::SimButton(const platform::Fonts& fonts, std::string title, std::function<void()> action)
    : fonts(fonts), currentTitle(std::move(title)), action(std::move(action))
{
}

bool SimButton::click()
{
    if (!enabled || !isShown()) {
        return false;
    }
    if (action) {
        // A copy: the action may replace itself or tear down its owner.
        auto run = action;
        run();
    }
    return true;
}

double SimButton::naturalWidth() const
{
    return fonts.textWidth(currentTitle, platform::Font{}) + 2.0 * horizontalPadding;
}

double SimButton::heightAt(double) const
{
    return height;
}

void SimButton::collectShown(std::vector<SimShownItem>& items, int depth) const
{
    items.push_back({depth, "[" + currentTitle + "]" + (enabled ? "" : " (disabled)")});
}

} // namespace lumeno::sim
