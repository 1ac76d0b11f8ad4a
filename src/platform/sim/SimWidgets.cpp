/*
 * Builds the simulated widgets and hands each to the caller, who owns it. Windows enter and leave
 * the shared registry by themselves, so the lookup by title needs no bookkeeping here. Labels,
 * buttons and check boxes also receive the fonts, which must outlive the factory.
 */
#include "platform/sim/SimWidgets.h"

#include "platform/sim/SimButton.h"
#include "platform/sim/SimCheckbox.h"
#include "platform/sim/SimLabel.h"
#include "platform/sim/SimStackView.h"

namespace lumeno::sim {

// The registry is shared, not owned outright, because a window that outlives this factory still
// has to remove itself from it.
SimWidgets::SimWidgets(const platform::Fonts& fonts)
    : fonts(fonts), registry(std::make_shared<SimWindow::Registry>())
{
}

std::unique_ptr<platform::Window> SimWidgets::makeWindow(platform::Size contentSize, platform::WindowStyle style)
{
    return std::make_unique<SimWindow>(contentSize, style, registry);
}

std::unique_ptr<platform::Label> SimWidgets::makeLabel(std::string text)
{
    return std::make_unique<SimLabel>(fonts, std::move(text), SimLabel::Wrapping::singleLine);
}

std::unique_ptr<platform::Label> SimWidgets::makeWrappingLabel(std::string text)
{
    return std::make_unique<SimLabel>(fonts, std::move(text), SimLabel::Wrapping::wrapping);
}

std::unique_ptr<platform::Button> SimWidgets::makeButton(std::string title, std::function<void()> action)
{
    return std::make_unique<SimButton>(fonts, std::move(title), std::move(action));
}

std::unique_ptr<platform::Checkbox> SimWidgets::makeCheckbox(std::string title, std::function<void()> action)
{
    return std::make_unique<SimCheckbox>(fonts, std::move(title), std::move(action));
}

std::unique_ptr<platform::StackView> SimWidgets::makeStack(platform::StackOrientation orientation)
{
    return std::make_unique<SimStackView>(orientation);
}

// Registry order is creation order, so the first match is the oldest. The pointer is valid only
// until the window's owner destroys it.
SimWindow* SimWidgets::window(std::string_view title) const
{
    for (SimWindow* window : *registry) {
        if (window->title() == title) {
            return window;
        }
    }
    return nullptr;
}

} // namespace lumeno::sim
