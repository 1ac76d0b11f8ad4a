#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

// One entry of a menu. Shared between the menu that shows it and the code
// that keeps changing it.
class MenuItem {
public:
    virtual ~MenuItem() = default;

    virtual void setTitle(std::string title) = 0;
    virtual std::string title() const = 0;
    // What choosing the entry does; an entry without an action does nothing.
    virtual void setAction(std::function<void()> action) = 0;
    // The key that chooses the entry together with the command modifier;
    // empty for none.
    virtual void setKeyEquivalent(std::string key) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // The check mark in front of the title.
    virtual void setChecked(bool checked) = 0;
};

class Menu;

// Told about a menu's life on the main thread.
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;

    // The menu is about to open: its entries may still change.
    virtual void menuNeedsUpdate(Menu& menu) = 0;
};

class Menu {
public:
    virtual ~Menu() = default;

    // Not owned; it must outlive the menu or be replaced first.
    virtual void setDelegate(MenuDelegate* delegate) = 0;
    // With automatic enabling on, the platform decides which entries are
    // enabled; off, each entry's own flag counts.
    virtual void setAutoenablesItems(bool autoenables) = 0;
    virtual void addItem(std::shared_ptr<MenuItem> item) = 0;
    virtual void addSeparator() = 0;
};

// Makes menus and their entries.
class Menus {
public:
    virtual ~Menus() = default;

    virtual std::unique_ptr<Menu> makeMenu() = 0;
    // An enabled entry without action or check mark.
    virtual std::shared_ptr<MenuItem> makeItem(std::string title, std::string keyEquivalent) = 0;
};

} // namespace lumeno::platform
