/*
 * Models a menu and what a user can do with it: open() lets the delegate update the entries, and
 * choose() runs an entry's action if it is shown enabled. isShownEnabled holds the enabling rule
 * that both choose() and describe() follow.
 */
#include "platform/sim/SimMenu.h"

#include <cstdio>
#include <cstdlib>

namespace lumeno::sim {

SimMenuItem::SimMenuItem(std::string title, std::string keyEquivalent)
    : itemTitle(std::move(title)), keyEquivalentText(std::move(keyEquivalent))
{
}

std::shared_ptr<SimMenuItem> SimMenuItem::makeSeparator()
{
    auto item = std::make_shared<SimMenuItem>("", "");
    item->separator = true;
    item->enabled = false;
    return item;
}

void SimMenuItem::performAction() const
{
    // Calling an empty std::function would throw, so an entry without an action does nothing.
    if (action) {
        action();
    }
}

void SimMenu::addItem(std::shared_ptr<platform::MenuItem> item)
{
    // The cast also gives null for a null item, which therefore aborts as well.
    auto simItem = std::dynamic_pointer_cast<SimMenuItem>(item);
    if (!simItem) {
        // Only the simulated menus make entries in the simulated world.
        std::fprintf(stderr, "lumeno-sim: a menu entry from another platform was added to a simulated menu\n");
        std::abort();
    }
    items.push_back(std::move(simItem));
}

void SimMenu::addSeparator()
{
    items.push_back(SimMenuItem::makeSeparator());
}

void SimMenu::open()
{
    if (menuDelegate != nullptr) {
        menuDelegate->menuNeedsUpdate(*this);
    }
}

bool SimMenu::isShownEnabled(std::size_t index) const
{
    // entry() throws std::out_of_range for a bad index, so choose() checks the range before it
    // asks.
    const SimMenuItem& item = entry(index);
    if (item.isSeparator()) {
        return false;
    }
    // With automatic enabling on, the entry's own flag is ignored: setEnabled(false) does not
    // disable an entry that has an action.
    return autoenables ? item.hasAction() : item.isEnabled();
}

bool SimMenu::choose(std::size_t index)
{
    // The action test matters when automatic enabling is off, where an entry can be shown enabled
    // without having one.
    if (index >= items.size() || !isShownEnabled(index) || !items[index]->hasAction()) {
        return false;
    }
    // Keep the entry alive while its action may rebuild the menu.
    std::shared_ptr<SimMenuItem> item = items[index];
    item->performAction();
    return true;
}

bool SimMenu::choose(std::string_view title)
{
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!items[index]->isSeparator() && items[index]->title() == title) {
            // Only the first match is tried: if it is disabled the result is false, even when a
            // later entry has the same title.
            return choose(index);
        }
    }
    return false;
}

SimMenuItem* SimMenu::find(std::string_view title) const
{
    for (const auto& item : items) {
        if (!item->isSeparator() && item->title() == title) {
            // The pointer does not own the entry; it is good only while the menu or another holder
            // keeps it.
            return item.get();
        }
    }
    return nullptr;
}

std::string SimMenu::describe() const
{
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const SimMenuItem& item = *items[index];
        if (item.isSeparator()) {
            text += "---\n";
            continue;
        }
        // A checked, disabled entry "Show" with key "s" reads "[x] Show <s> (disabled)".
        text += item.isChecked() ? "[x] " : "[ ] ";
        text += item.title();
        if (!item.keyEquivalent().empty()) {
            text += " <" + item.keyEquivalent() + ">";
        }
        if (!isShownEnabled(index)) {
            text += " (disabled)";
        }
        text += "\n";
    }
    return text;
}

} // namespace lumeno::sim
