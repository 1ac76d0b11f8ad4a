#pragma once

#include "platform/linux/tray/LinuxMenuItem.h"
#include "platform/Menu.h"

#include <functional>
#include <memory>
#include <vector>

namespace lumeno::platform {

class LinuxMenus;

// The menu as a model: its entries, its delegate and its enabling rule. The
// faces that show it (DBusMenuExporter, FallbackTrayIcon) listen to its
// change callbacks.
class LinuxMenu final : public Menu {
public:
    explicit LinuxMenu(LinuxMenus& menus);
    ~LinuxMenu() override;
    LinuxMenu(const LinuxMenu&) = delete;
    LinuxMenu& operator=(const LinuxMenu&) = delete;

    void setDelegate(MenuDelegate* delegate) override { menuDelegate = delegate; }
    void setAutoenablesItems(bool autoenables) override;
    // Entries made by another platform cannot be shown here and are left out.
    void addItem(std::shared_ptr<MenuItem> item) override;
    void addSeparator() override;

    // A host is about to show the menu: the delegate may still change entries.
    void prepareToShow();

    const std::vector<std::shared_ptr<LinuxMenuItem>>& entries() const { return items; }
    // The entry with this id, or null.
    std::shared_ptr<LinuxMenuItem> find(int id) const;
    // With automatic enabling on, an entry is enabled when it has an action;
    // off, its own flag counts. Separators are never enabled.
    bool isShownEnabled(const LinuxMenuItem& item) const;

    // An entry changed what it shows.
    std::function<void(int id)> onItemChanged = [](int) {};
    // Entries were added, or the enabling rule changed for all of them.
    std::function<void()> onLayoutChanged = [] {};

private:
    void append(std::shared_ptr<LinuxMenuItem> item);

    LinuxMenus& menus;
    MenuDelegate* menuDelegate = nullptr;
    bool autoenables = true;
    std::vector<std::shared_ptr<LinuxMenuItem>> items;
};

} // namespace lumeno::platform
