#include "platform/sim/SimCheckbox.h"

#include "platform/sim/SimButton.h"

namespace lumeno::sim {

SimCheckbox::SimCheckbox(const platform::Fonts& fonts, std::string title, std::function<void()> action)
    : fonts(fonts), currentTitle(std::move(title)), action(std::move(action))
{
}

bool SimCheckbox::click()
{
    if (!enabled || !isShown()) {
        return false;
    }
    checked = !checked;
    if (action) {
        // A copy: the action may replace itself or tear down its owner.
        auto run = action;
        run();
    }
    return true;
}

double SimCheckbox::naturalWidth() const
{
    return boxWidth + fonts.textWidth(currentTitle, platform::Font{});
}

double SimCheckbox::heightAt(double) const
{
    return SimButton::height;
}

void SimCheckbox::collectShown(std::vector<SimShownItem>& items, int depth) const
{
    items.push_back({depth, std::string(checked ? "[x] " : "[ ] ") + currentTitle + (enabled ? "" : " (disabled)")});
}

} // namespace lumeno::sim
