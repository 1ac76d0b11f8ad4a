/*
 * Draws a few indented lines that show the simulated world at one moment. Each part asks the world
 * afresh and has its own wording for an object that does not exist, so a picture can be drawn
 * before a launch as well as after it. Nothing is remembered from one drawing to the next.
 */
#include "simulator/Picture.h"

#include "platform/sim/SimWindow.h"
#include "simulator/Formats.h"
#include "simulator/SetupWindowView.h"
#include "platform/sim/SimLabel.h"
#include "simulator/World.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace lumeno::simulator {

namespace {

constexpr int barWidth = 20;
constexpr int brightnessPlaces = 4;
constexpr const char* indent = "  ";

std::string bar(float brightness)
{
    // Clamping first keeps both repeat counts between 0 and barWidth. A brightness of 0.4 gives 8
    // filled places and 12 dashes.
    const int filled = static_cast<int>(std::lround(std::clamp(brightness, 0.0f, 1.0f) * barWidth));
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(barWidth - filled), '-') + "]";
}

} // namespace

void Picture::draw(std::ostream& out) const
{
    menuBar(out);
    displays(out);
    window(out);
}

void Picture::menuBar(std::ostream& out) const
{
    out << indent << "t=" << seconds(world.sim.scheduler.now()) << "  menu bar: ";
    const sim::SimStatusItem* item = world.sim.statusBar.soleItem();
    // Null when there is no item and also when the item has no button; both read as no item.
    const sim::SimStatusButton* button = item ? item->simButton() : nullptr;
    if (button == nullptr) {
        out << "no Lumeno item\n";
        return;
    }
    const sim::SimImage* image = button->simImage();
    out << '[' << (image ? image->symbolName() : "no image");
    if (!button->title().empty()) {
        out << ' ' << button->title();
    }
    out << ']' << (button->appearsDisabled() ? " dimmed" : "") << "  brightness " << button->accessibilityValue()
        << "  " << quoted(button->toolTip()) << '\n';
}

void Picture::displays(std::ostream& out) const
{
    const std::vector<sim::SimDisplays::Display> all = world.sim.displays.displays();
    if (all.empty()) {
        out << indent << "no displays\n";
        return;
    }
    const platform::DisplayID mainID = world.sim.displays.mainDisplayID();
    for (const sim::SimDisplays::Display& d : all) {
        out << indent << "display " << d.id << ' ' << bar(d.brightness) << ' ' << fixed(d.brightness, brightnessPlaces)
            << (d.id == mainID ? "  main" : "") << '\n';
    }
}

void Picture::window(std::ostream& out) const
{
    out << indent << "setup window: ";
    const sim::SimWindow* window = world.setupWindow();
    // The null test must come first. A window that was never made prints "none", one that exists
    // but is not visible prints "closed".
    if (window == nullptr || !window->isVisible()) {
        out << (window == nullptr ? "none" : "closed") << '\n';
        return;
    }
    const std::optional<SetupWindowView> view = SetupWindowView::of(*window);
    // If the window's content does not match the expected layout, its title stands in for the
    // headline.
    out << "open  " << (view ? quoted(view->summary.text()) : quoted(window->title())) << '\n';
}

} // namespace lumeno::simulator
