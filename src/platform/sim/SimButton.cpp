/*
 * Measures a push button from its title and prints it in brackets for the shown content.
 */
#include "platform/sim/SimButton.h"

namespace lumeno::sim {

SimButton::SimButton(const platform::Fonts& fonts, std::string title, std::function<void()> action)
    : SimButtonOf(fonts, std::move(title), std::move(action))
{
}

double SimButton::naturalWidth() const
{
    // A title 40 wide gives 40 + 2 * 14 = 68.
    return titleWidth() + 2.0 * horizontalPadding;
}

double SimButton::heightAt(double) const
{
    return height;
}

void SimButton::collectShown(std::vector<SimShownItem>& items, int depth) const
{
    items.push_back({depth, "[" + title() + "]" + disabledMark()});
}

} // namespace lumeno::sim
