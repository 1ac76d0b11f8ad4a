/*
 * Measures a check box and prints it with its state in front of the title.
 */
#include "platform/sim/SimCheckbox.h"

#include "platform/sim/SimButton.h"

namespace lumeno::sim {

SimCheckbox::SimCheckbox(const platform::Fonts& fonts, std::string title, std::function<void()> action)
    : SimButtonOf(fonts, std::move(title), std::move(action))
{
}

double SimCheckbox::naturalWidth() const
{
    // A title 40 wide gives 20 + 40 = 60, with no side padding.
    return boxWidth + titleWidth();
}

double SimCheckbox::heightAt(double) const
{
    return SimButton::height;
}

void SimCheckbox::collectShown(std::vector<SimShownItem>& items, int depth) const
{
    items.push_back({depth, std::string(checked ? "[x] " : "[ ] ") + title() + disabledMark()});
}

} // namespace lumeno::sim
