#pragma once

#include "platform/linux/tray/LinuxMenu.h"
#include "platform/linux/tray/LinuxMenuItem.h"
#include "platform/Menu.h"

#include <memory>

namespace lumeno::platform {

// Makes menus and entries, each entry with an id of its own for as long as
// the process runs: a host that clicks an entry of a menu that was replaced
// meanwhile must not hit another entry that reuses its id.
class LinuxMenus final : public Menus {
public:
    std::unique_ptr<Menu> makeMenu() override { return std::make_unique<LinuxMenu>(*this); }
    std::shared_ptr<MenuItem> makeItem(std::string title, std::string keyEquivalent) override
    {
        return std::make_shared<LinuxMenuItem>(nextId++, std::move(title), std::move(keyEquivalent));
    }
    std::shared_ptr<LinuxMenuItem> makeSeparator() { return LinuxMenuItem::makeSeparator(nextId++); }

private:
    // 0 is the root of every exported menu.
    int nextId = 1;
};

} // namespace lumeno::platform
