#pragma once

#include "platform/Menu.h"

#include <functional>
#include <string>

namespace lumeno::platform {

// One menu entry as the program sees it, shown by whichever face the status
// item has (dbusmenu or the fallback tray's QMenu).
class LinuxMenuItem final : public MenuItem {
public:
    // `id` names the entry to hosts; unique among all entries of the process.
    LinuxMenuItem(int id, std::string title, std::string keyEquivalent);
    static std::shared_ptr<LinuxMenuItem> makeSeparator(int id);

    void setTitle(std::string title) override;
    std::string title() const override { return itemTitle; }
    void setAction(std::function<void()> action) override;
    void setKeyEquivalent(std::string key) override;
    void setEnabled(bool enabled) override;
    void setChecked(bool checked) override;

    int id() const { return itemId; }
    const std::string& keyEquivalent() const { return keyEquivalentText; }
    // The entry's own flag; the menu decides what is shown (LinuxMenu::isShownEnabled).
    bool isEnabled() const { return enabled; }
    bool isChecked() const { return checked; }
    // An entry that was ever given a check mark keeps room for one, so that
    // hosts draw it as a check box even while it is off.
    bool isCheckable() const { return checkable; }
    bool isSeparator() const { return separator; }
    bool hasAction() const { return static_cast<bool>(action); }

    // Runs the action, if any. Runs a copy, so that an action which replaces
    // or drops its own entry's action finishes safely.
    void performAction() const;

    // Told after every change of what the entry shows; set by the menu that
    // holds the entry (an entry belongs to one menu).
    std::function<void(int id)> onChange = [](int) {};

private:
    void changed() { onChange(itemId); }

    int itemId;
    std::string itemTitle;
    std::string keyEquivalentText;
    std::function<void()> action;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
    bool separator = false;
};

} // namespace lumeno::platform
