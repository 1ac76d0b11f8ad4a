/*
 * Stores what one menu entry shows and reports each setter call through onChange with the entry's
 * id, after the new value is in place, so that a listener reading back sees it. Equal values are
 * reported too.
 */
#include "platform/linux/tray/LinuxMenuItem.h"

#include <memory>
#include <utility>

namespace lumeno::platform {

LinuxMenuItem::LinuxMenuItem(int id, std::string title, std::string keyEquivalent)
    : itemId(id), itemTitle(std::move(title)), keyEquivalentText(std::move(keyEquivalent))
{
}

std::shared_ptr<LinuxMenuItem> LinuxMenuItem::makeSeparator(int id)
{
    auto item = std::make_shared<LinuxMenuItem>(id, "", "");
    item->separator = true;
    // Written directly, since no menu listens to the new entry yet.
    item->enabled = false;
    return item;
}

void LinuxMenuItem::setTitle(std::string value)
{
    itemTitle = std::move(value);
    changed();
}

void LinuxMenuItem::setAction(std::function<void()> value)
{
    action = std::move(value);
    // With automatic enabling, having an action is what enables an entry.
    changed();
}

void LinuxMenuItem::setKeyEquivalent(std::string key)
{
    keyEquivalentText = std::move(key);
    changed();
}

void LinuxMenuItem::setEnabled(bool value)
{
    enabled = value;
    changed();
}

void LinuxMenuItem::setChecked(bool value)
{
    checked = value;
    // Set even when value is false: setChecked(false) on a fresh entry makes it checkable but
    // unchecked, and no setter takes that back.
    checkable = true;
    changed();
}

void LinuxMenuItem::performAction() const
{
    if (!action) {
        return;
    }
    const std::function<void()> running = action;
    running();
}

} // namespace lumeno::platform
