/*
 * Runs a real desktop portal stack on a private session bus and asks its parts about shortcuts.
 * The constructor writes activation files into a temporary folder, starts the bus daemon on them
 * and opens one connection, `control`, which the other methods use to query the bus and
 * kglobalaccel. No portal program is started directly: a call to its name makes the daemon launch
 * it, so their process ids come from the bus. The destructor needs the daemon and `control` still
 * alive to find those processes, and therefore ends the daemon last.
 */
#include "PlasmaPortalStack.h"

#include "DbusDaemon.h"

#include "WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

namespace lumeno::testing {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Bounds the wait in stopPortal for the names to leave the bus.
constexpr auto startTimeout = 20s;
// How long processes have after SIGTERM before the ones still running get SIGKILL.
constexpr auto endTimeout = 10s;

// The bus name for every kglobalaccel call below; the interface names differ from it, in capitals
// or by a suffix.
const QString kglobalaccel = QStringLiteral("org.kde.kglobalaccel");

// Our own activation files, with the programs Debian installs: the system's
// ones also name systemd units, which a private bus has none of.
const std::map<std::string, std::string> activatable{
    {"org.freedesktop.portal.Desktop", "/usr/libexec/xdg-desktop-portal"},
    {"org.freedesktop.impl.portal.desktop.kde", "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"},
    {"org.freedesktop.impl.portal.PermissionStore", "/usr/libexec/xdg-permission-store"},
    {"org.kde.kglobalaccel", "/usr/bin/kglobalaccel5"},
};

// Running, and not merely waiting to be reaped by whoever started it.
bool isRunning(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No stat file means that the process is gone and already reaped.
    if (!std::getline(stat, line)) {
        return false;
    }
    // The program name stands in parentheses and may itself hold spaces or a `)`, so the state is
    // found from the last one. In `812 (a) b) S 1` that is at index 9, and the state `S` is at 11;
    // a `Z` there is a zombie.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

PlasmaPortalStack::PlasmaPortalStack()
{
    // Returning here leaves `busAddress` empty, which is how running() tells that the stack never
    // came up.
    if (!folder.isValid() || !xServer.running()) {
        return;
    }
    const fs::path root = folder.path().toStdString();
    fs::create_directories(root / "services");
    fs::create_directories(root / "home" / ".config");
    fs::create_directories(root / "runtime");
    // The XDG base directory specification wants the runtime directory open to its owner alone.
    fs::permissions(root / "runtime", fs::perms::owner_all);
    for (const auto& [name, program] : activatable) {
        // The stream is a temporary, closed at the end of the statement, so each file is complete
        // before the daemon starts.
        std::ofstream(root / "services" / (name + ".service"))
            << "[D-BUS Service]\nName=" << name << "\nExec=" << program << "\n";
    }
    // What the activated programs see: the daemon's own environment.
    const std::string home = (root / "home").string();
    // The home and XDG directories lie under the temporary folder, which keeps the settings of
    // whoever runs the tests apart from those of the stack.
    DbusDaemon started = DbusDaemon::start(root, "session", root / "services",
                                           {{"DISPLAY", xServer.displayName()},
                                            {"WAYLAND_DISPLAY", ""},
                                            {"XDG_CURRENT_DESKTOP", "KDE"},
                                            {"XDG_SESSION_TYPE", "x11"},
                                            {"QT_QPA_PLATFORM", "xcb"},
                                            {"HOME", home},
                                            {"XDG_CONFIG_HOME", home + "/.config"},
                                            {"XDG_DATA_HOME", home + "/.local/share"},
                                            {"XDG_CACHE_HOME", home + "/.cache"},
                                            {"XDG_RUNTIME_DIR", (root / "runtime").string()}});
    daemon = std::move(started.process);
    // Without an address, `control` stays the unconnected default from its declaration.
    if (!started.address.empty()) {
        busAddress = started.address;
        control = connect(QStringLiteral("plasma-stack-control"));
    }
}

PlasmaPortalStack::~PlasmaPortalStack()
{
    // Goes first, because it asks the daemon over `control` which processes there are.
    if (running()) {
        endEverythingStarted();
    }
    // This drops Qt's registration of each name; a connection closes only when its last
    // QDBusConnection copy is gone too.
    for (const QString& name : std::as_const(connectionNames)) {
        QDBusConnection::disconnectFromBus(name);
    }
    daemon.reset();
}

QDBusConnection PlasmaPortalStack::connect(const QString& name)
{
    connectionNames.append(name);
    return QDBusConnection::connectToBus(QString::fromStdString(busAddress), name);
}

// Asks the bus daemon who owns the name; nullopt when nobody does or the call fails.
std::optional<int> PlasmaPortalStack::processOf(const QString& name)
{
    const QDBusReply<uint> pid = control.interface()->servicePid(name);
    if (!pid.isValid()) {
        return std::nullopt;
    }
    return static_cast<int>(pid.value());
}

// Finds the processes by bus name and sends SIGTERM to each in turn. A name without an owner ends
// it with false at once, and by then the portal may already have been signalled, as when only the
// backend is not running.
bool PlasmaPortalStack::stopPortal(bool withBackend)
{
    QStringList names{QStringLiteral("org.freedesktop.portal.Desktop")};
    if (withBackend) {
        names.append(QStringLiteral("org.freedesktop.impl.portal.desktop.kde"));
    }
    for (const QString& name : std::as_const(names)) {
        const std::optional<int> pid = processOf(name);
        if (!pid || ::kill(*pid, SIGTERM) != 0) {
            return false;
        }
    }
    return waitUntil(
        [&] {
            // Asking whether a name is registered does not activate it, so the polling cannot
            // bring the portal back.
            return std::none_of(names.begin(), names.end(), [&](const QString& name) {
                return control.interface()->isServiceRegistered(name).value();
            });
        },
        startTimeout);
}

void PlasmaPortalStack::endEverythingStarted()
{
    // Every peer on this bus but our own connections was started by it.
    std::vector<int> started;
    const QStringList names = control.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        // The list holds well-known names and unique ones such as `:1.7`. Each connection has
        // exactly one unique name, so these also cover peers that own no other, and leave out the
        // daemon's own `org.freedesktop.DBus`.
        if (!name.startsWith(QLatin1Char(':'))) {
            continue;
        }
        // Our own connections are on this bus as well, hence the getpid() check. An id of 0 or
        // below must not reach kill(), which would signal a whole group of processes.
        if (const std::optional<int> pid = processOf(name); pid && *pid != ::getpid() && *pid > 0) {
            started.push_back(*pid);
        }
    }
    for (const int pid : started) {
        ::kill(pid, SIGTERM);
    }
    // Reads the process state instead of probing with signal 0, which would still succeed for a
    // zombie.
    const auto allGone = [&] {
        for (const int pid : started) {
            if (isRunning(pid)) {
                return false;
            }
        }
        return true;
    };
    if (!waitUntil(allGone, endTimeout)) {
        for (const int pid : started) {
            // Looked at again, so that only those that outlasted SIGTERM are killed.
            if (isRunning(pid)) {
                ::kill(pid, SIGKILL);
            }
        }
    }
}

QStringList PlasmaPortalStack::components()
{
    const QDBusMessage reply = control.call(QDBusMessage::createMethodCall(
        kglobalaccel, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
        QStringLiteral("allComponents")));
    QStringList unique;
    // A failed call gives the same empty list as a kglobalaccel without components.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return unique;
    }
    const QDBusArgument paths = reply.arguments().constFirst().value<QDBusArgument>();
    paths.beginArray();
    while (!paths.atEnd()) {
        QDBusObjectPath path;
        paths >> path;
        // The last path element is the name: `/component/kwin` becomes `kwin`.
        unique.append(path.path().section(QLatin1Char('/'), -1));
    }
    paths.endArray();
    return unique;
}

QList<int> PlasmaPortalStack::keysOf(const QString& component, const QString& shortcut)
{
    // kglobalaccel's action id: component, shortcut, and their two friendly
    // names, of which it reads only the first two here.
    QDBusMessage call = QDBusMessage::createMethodCall(kglobalaccel, QStringLiteral("/kglobalaccel"),
                                                       QStringLiteral("org.kde.KGlobalAccel"),
                                                       QStringLiteral("shortcut"));
    call << QStringList{component, shortcut, component, shortcut};
    const QDBusReply<QList<int>> reply = control.call(call);
    QList<int> keys;
    if (reply.isValid()) {
        for (const int key : reply.value()) {
            // A zero marks a slot without a key. A reply of [5, 0] gives [5], and [0] gives an
            // empty list, as a failed call does.
            if (key != 0) {
                keys.append(key);
            }
        }
    }
    return keys;
}

// True says only that kglobalaccel accepted the call, not that the activation reached a client.
// `component` becomes part of an object path, so it may hold only letters, digits and underscores.
bool PlasmaPortalStack::invoke(const QString& component, const QString& shortcut)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kglobalaccel, QStringLiteral("/component/") + component,
                                                       QStringLiteral("org.kde.kglobalaccel.Component"),
                                                       QStringLiteral("invokeShortcut"));
    call << shortcut;
    return control.call(call).type() == QDBusMessage::ReplyMessage;
}

} // namespace lumeno::testing
