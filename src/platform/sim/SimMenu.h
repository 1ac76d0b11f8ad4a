#pragma once

#include "platform/Menu.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::sim {

class SimMenuItem final : public platform::MenuItem {
public:
    SimMenuItem(std::string title, std::string keyEquivalent);
    static std::shared_ptr<SimMenuItem> makeSeparator();

    void setTitle(std::string value) override
    {
        itemTitle = std::move(value);
        ++titleSets;
    }
    std::string title() const override { return itemTitle; }
    void setAction(std::function<void()> value) override { action = std::move(value); }
    void setKeyEquivalent(std::string key) override { keyEquivalentText = std::move(key); }
    void setEnabled(bool value) override { enabled = value; }
    void setChecked(bool value) override { checked = value; }

    const std::string& keyEquivalent() const { return keyEquivalentText; }
    // The entry's own flag; what the user sees also depends on the menu's
    // automatic enabling (SimMenu::isShownEnabled).
    bool isEnabled() const { return enabled; }
    bool isChecked() const { return checked; }
    bool isSeparator() const { return separator; }
    bool hasAction() const { return static_cast<bool>(action); }
    // How often the title was set after the entry was made.
    int titleSetCount() const { return titleSets; }

    // Runs the action, whatever the enabled state; SimMenu::choose is what a
    // user can do.
    void performAction() const;

private:
    std::string itemTitle;
    std::string keyEquivalentText;
    std::function<void()> action;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    int titleSets = 0;
};

class SimMenu final : public platform::Menu {
public:
    void setDelegate(platform::MenuDelegate* value) override { menuDelegate = value; }
    void setAutoenablesItems(bool value) override { autoenables = value; }
    void addItem(std::shared_ptr<platform::MenuItem> item) override;
    void addSeparator() override;

    // The user clicks the status item: the delegate hears that the menu is
    // about to open.
    void open();
    // The user chooses entry `index`, as far as it is shown enabled. Returns
    // whether its action ran.
    bool choose(std::size_t index);
    // The same for the first entry with this title.
    bool choose(std::string_view title);

    platform::MenuDelegate* delegate() const { return menuDelegate; }
    bool autoenablesItems() const { return autoenables; }
    std::size_t size() const { return items.size(); }
    SimMenuItem& entry(std::size_t index) const { return *items.at(index); }
    // The entry itself, as a platform that keeps showing it holds it.
    std::shared_ptr<SimMenuItem> sharedEntry(std::size_t index) const { return items.at(index); }
    // The first entry with this title, or null.
    SimMenuItem* find(std::string_view title) const;
    // With automatic enabling on, an entry is enabled when it has an action.
    bool isShownEnabled(std::size_t index) const;
    // One line per entry: "---" for a separator, else the title with marks
    // for a check ("[x]"), a disabled entry ("(disabled)") and the key.
    std::string describe() const;

private:
    platform::MenuDelegate* menuDelegate = nullptr;
    bool autoenables = true;
    std::vector<std::shared_ptr<SimMenuItem>> items;
};

class SimMenus final : public platform::Menus {
public:
    std::unique_ptr<platform::Menu> makeMenu() override { return std::make_unique<SimMenu>(); }
    std::shared_ptr<platform::MenuItem> makeItem(std::string title, std::string keyEquivalent) override
    {
        return std::make_shared<SimMenuItem>(std::move(title), std::move(keyEquivalent));
    }
};

} // namespace lumeno::sim
