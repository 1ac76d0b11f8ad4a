/*
 * Simulates menu-bar items and describes one as a line of text. The caller owns each item while
 * the bar keeps a raw pointer that the item's destructor removes, so the bar must outlive its
 * items.
 */
#include "platform/sim/SimStatusBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace lumeno::sim {

SimStatusItem::SimStatusItem(SimStatusBar& bar, double length, bool withButton)
    : bar(bar), itemLength(length), statusButton(withButton ? std::make_unique<SimStatusButton>() : nullptr)
{
}

SimStatusItem::~SimStatusItem()
{
    bar.remove(this);
}

void SimStatusItem::setMenu(std::unique_ptr<platform::Menu> menu)
{
    if (!menu) {
        itemMenu.reset();
        return;
    }
    auto* simMenu = dynamic_cast<SimMenu*>(menu.get());
    if (simMenu == nullptr) {
        std::fprintf(stderr, "lumeno-sim: a menu from another platform was attached to a simulated status item\n");
        std::abort();
    }
    // Released only after the cast succeeded, so the menu has exactly one owner throughout.
    menu.release();
    itemMenu.reset(simMenu);
}

bool SimStatusItem::isVisible() const
{
    // Visibility is one switch for the whole bar, not a state of the item.
    return bar.showsAnyItem();
}

std::string SimStatusItem::describe() const
{
    std::string text = "status item";
    if (isSquare()) {
        text += " square";
    } else {
        // A stream prints 24.0 as "24", where std::to_string would give "24.000000".
        std::ostringstream length;
        length << " length " << itemLength;
        text += length.str();
    }
    if (!statusButton) {
        return text + ", no button";
    }
    const SimStatusButton& b = *statusButton;
    // An image the simulation did not make also reads as "no image".
    if (const SimImage* image = b.simImage()) {
        text += ", image " + image->symbolName();
        if (image->isTemplate()) {
            text += " (template)";
        }
    } else {
        text += ", no image";
    }
    text += b.imagePosition() == platform::ImagePosition::imageOnly ? ", image only" : ", image leading";
    text += ", title \"" + b.title() + "\"";
    text += ", tooltip \"" + b.toolTip() + "\"";
    text += ", value \"" + b.accessibilityValue() + "\"";
    if (b.appearsDisabled()) {
        text += ", dimmed";
    }
    return text;
}

std::unique_ptr<platform::StatusItem> SimStatusBar::makeStatusItem(double length)
{
    auto item = std::make_unique<SimStatusItem>(*this, length, givesButtons);
    // The pointer stays valid when the caller moves the unique_ptr, since the item itself does not
    // move.
    shown.push_back(item.get());
    return item;
}

void SimStatusBar::remove(const SimStatusItem* item)
{
    std::erase(shown, item);
}

} // namespace lumeno::sim
