#pragma once

#include "ChildProcess.h"
#include "PrivateBus.h"

#include <QDBusConnection>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

namespace lumeno::testing {

// Real GNOME Shell, headless on a virtual monitor, with Debian's AppIndicator
// extension enabled: the tray most GNOME users have. It runs on a private
// session bus and an empty private system bus (without one it exits at
// start), its settings in a keyfile of its own. Slow to start (a second or
// more), so a test file shares one across its cases.
class GnomeShellSession {
public:
    GnomeShellSession();
    ~GnomeShellSession();
    GnomeShellSession(const GnomeShellSession&) = delete;
    GnomeShellSession& operator=(const GnomeShellSession&) = delete;

    // Whether the shell runs and its StatusNotifierWatcher is on the bus.
    bool running() const { return ready; }
    const PrivateBus& sessionBus() const { return session; }
    const PrivateBus& systemBus() const { return system; }

    // The items the extension's watcher holds now.
    QStringList registeredItems();
    // The whole screen as the shell draws it; absent when it refused.
    std::optional<QImage> screenshot();
    // What the shell wrote so far.
    std::string log() const;

private:
    PrivateBus session{PrivateBus::Kind::session};
    PrivateBus system{PrivateBus::Kind::system};
    QTemporaryDir folder;
    QDBusConnection connection;
    std::unique_ptr<ChildProcess> shell;
    bool ready = false;
    int screenshots = 0;
};

} // namespace lumeno::testing
