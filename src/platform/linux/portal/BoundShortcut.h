#pragma once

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

// Reads the portal's list of shortcuts (D-Bus type a(sa{sv}), as a reply's
// result or a signal's argument carries it). Absent when the value is not
// such a list: a reply we cannot read binds nothing. Unknown keys of a
// shortcut's dictionary are skipped.
std::optional<std::vector<BoundShortcut>> decodeBoundShortcuts(const QVariant& value);

} // namespace lumeno::platform::portal
