/*
 * Holds a menu's entries in the order they were added and passes their changes on. A changed entry
 * reaches onItemChanged with its id, while an added entry or a switched enabling rule reaches
 * onLayoutChanged, after which faces read entries() again.
 */
#include "platform/linux/tray/LinuxMenu.h"

#include "platform/linux/tray/LinuxMenus.h"

#include <algorithm>

namespace lumeno::platform {

LinuxMenu::LinuxMenu(LinuxMenus& menus) : menus(menus)
{
}

LinuxMenu::~LinuxMenu()
{
    // The program keeps some entries longer than the menu: they must not
    // report to a menu that is gone.
    for (const auto& item : items) {
        // An empty function would throw when the entry next calls it, hence a lambda that does
        // nothing.
        item->onChange = [](int) {};
    }
}

void LinuxMenu::setAutoenablesItems(bool value)
{
    if (autoenables == value) {
        return;
    }
    autoenables = value;
    onLayoutChanged();
}

void LinuxMenu::addItem(std::shared_ptr<MenuItem> item)
{
    // A null pointer also fails the cast and is dropped.
    if (auto linuxItem = std::dynamic_pointer_cast<LinuxMenuItem>(std::move(item))) {
        append(std::move(linuxItem));
    }
}

void LinuxMenu::addSeparator()
{
    append(menus.makeSeparator());
}

void LinuxMenu::append(std::shared_ptr<LinuxMenuItem> item)
{
    // Looks onItemChanged up at each call, so a handler assigned after the entry was added still
    // hears of it.
    item->onChange = [this](int id) { onItemChanged(id); };
    items.push_back(std::move(item));
    onLayoutChanged();
}

void LinuxMenu::prepareToShow()
{
    if (menuDelegate != nullptr) {
        menuDelegate->menuNeedsUpdate(*this);
    }
}

std::shared_ptr<LinuxMenuItem> LinuxMenu::find(int id) const
{
    const auto found = std::ranges::find_if(items, [id](const auto& item) { return item->id() == id; });
    return found == items.end() ? nullptr : *found;
}

bool LinuxMenu::isShownEnabled(const LinuxMenuItem& item) const
{
    if (item.isSeparator()) {
        return false;
    }
    return autoenables ? item.hasAction() : item.isEnabled();
}

} // namespace lumeno::platform
