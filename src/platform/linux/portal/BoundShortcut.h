#pragma once

#include "platform/linux/portal/PortalShortcut.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace lumeno::platform::portal {

// One shortcut as the portal reports it bound: our id for it and, where the
// desktop says, the keys that now trigger it.
struct BoundShortcut {
    QString id;
    // Absent where the portal does not describe triggers; empty where it
    // registered the shortcut without a key.
    std::optional<QString> triggerDescription;

    friend bool operator==(const BoundShortcut&, const BoundShortcut&) = default;
};

// What the portal's list of shortcuts says is bound, as ShortcutsChanged
// brings it. Unknown keys of a shortcut's dictionary are skipped.
std::vector<BoundShortcut> boundShortcuts(const PortalShortcuts& shortcuts);

// The same list as a request's results carry it: a value of their a{sv},
// which QtDBus leaves unread. Absent when the value is not such a list
// (D-Bus type a(sa{sv})): a reply we cannot read binds nothing.
std::optional<std::vector<BoundShortcut>> decodeBoundShortcuts(const QVariant& value);

} // namespace lumeno::platform::portal
