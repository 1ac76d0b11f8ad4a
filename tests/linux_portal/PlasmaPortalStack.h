#pragma once

#include "ChildProcess.h"
#include "XvfbServer.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lumeno::testing {

// Debian 12's own portal stack as Plasma 5.27 runs it: xdg-desktop-portal,
// its KDE backend and kglobalaccel, none written here. Each is started by
// D-Bus activation on a private session bus whose service folder names only
// them, under an X server of the test's own, with XDG_CURRENT_DESKTOP=KDE so
// that the portal picks the KDE backend. Whatever the bus started is ended
// again, by its process id, when the stack goes.
class PlasmaPortalStack {
public:
    PlasmaPortalStack();
    ~PlasmaPortalStack();
    PlasmaPortalStack(const PlasmaPortalStack&) = delete;
    PlasmaPortalStack& operator=(const PlasmaPortalStack&) = delete;

    bool running() const { return !busAddress.empty() && xServer.running(); }
    const std::string& address() const { return busAddress; }
    const std::string& displayName() const { return xServer.displayName(); }

    // A new connection of this process to the bus; `name` unique per process.
    QDBusConnection connect(const QString& name);

    // Ends the running portal, as when it crashes, and with `withBackend`
    // its KDE backend too, as when the session's portal services restart;
    // answers once their names are gone from the bus. kglobalaccel stays.
    bool stopPortal(bool withBackend);

    // kglobalaccel's components, by their unique names.
    QStringList components();
    // The keys kglobalaccel assigned to a shortcut of a component, as Qt
    // key codes; empty when it has none.
    QList<int> keysOf(const QString& component, const QString& shortcut);
    // kglobalaccel triggers a shortcut as if its key was pressed.
    bool invoke(const QString& component, const QString& shortcut);

private:
    std::optional<int> processOf(const QString& name);
    void endEverythingStarted();

    QTemporaryDir folder;
    XvfbServer xServer;
    std::unique_ptr<ChildProcess> daemon;
    std::string busAddress;
    QStringList connectionNames;
    QDBusConnection control{QString()};
};

} // namespace lumeno::testing
