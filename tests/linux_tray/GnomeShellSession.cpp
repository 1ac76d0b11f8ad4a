/*
 * Starts gnome-shell as a child process on two private buses and counts as ready only once the
 * tray watcher's name is on the session bus. The constructor returns early when a precondition
 * fails, so callers check running() before they rely on the tray or the screen. Both of those are
 * read with D-Bus calls over one client connection, and a call without a proper reply becomes an
 * empty result. Settings, runtime folder, shell log and screenshots all live in one temporary
 * directory.
 */
#include "GnomeShellSession.h"

#include "WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

#include <chrono>
#include <fstream>
#include <sstream>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(60); // a loaded machine, a sanitizer build beside it
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString extension = QStringLiteral("ubuntu-appindicators@ubuntu.com");

// The 15 s wait outlasts the call's own 10 s timeout, so a silent peer normally ends in an error
// message instead of a call still pending. Callers test for ReplyMessage, which neither an error
// nor an unfinished call has.
QDBusMessage callAndWait(QDBusConnection& connection, const QDBusMessage& message)
{
    QDBusPendingCall pending = connection.asyncCall(message, 10000);
    waitUntil([&pending] { return pending.isFinished(); }, std::chrono::seconds(15));
    return pending.reply();
}

} // namespace

// QDBusConnection has no default constructor, so without a session bus the member gets a handle by
// name, which opens nothing. The initialiser reads session, which therefore has to stay declared
// before connection.
GnomeShellSession::GnomeShellSession()
    : connection(session.running() ? session.connect(QStringLiteral("gnome-shell-test"))
                                   : QDBusConnection(QStringLiteral("none")))
{
    if (!session.running() || !system.running() || !folder.isValid()) {
        return;
    }
    const QDir root(folder.path());
    for (const char* sub : {"runtime", "home", "config/glib-2.0/settings", "data", "cache"}) {
        root.mkpath(QString::fromLatin1(sub));
    }
    // The XDG base directory rules want the runtime folder accessible to its owner alone.
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The keyfile backend: no dconf service needed on the private bus.
    std::ofstream(root.filePath(QStringLiteral("config/glib-2.0/settings/keyfile")).toStdString())
        << "[org/gnome/shell]\n"
        << "enabled-extensions=['" << extension.toStdString() << "']\n"
        << "disable-user-extensions=false\n";

    const std::string logPath = root.filePath(QStringLiteral("shell.log")).toStdString();
    const auto inFolder = [&root](const char* sub) { return root.filePath(QString::fromLatin1(sub)).toStdString(); };
    // env -u drops the display variables of the surrounding desktop. In the sh call, "sh" becomes
    // $0 and logPath $1; after the shift, "$@" is gnome-shell with its options. exec then replaces
    // sh, so no wrapper process stays between this one and the shell.
    shell = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "/bin/sh", "-c",
                                 "log=$1; shift; exec \"$@\" >\"$log\" 2>&1", "sh", logPath, "/usr/bin/gnome-shell",
                                 "--headless", "--wayland", "--no-x11", "--wayland-display", "lumeno-test-shell",
                                 "--virtual-monitor", "1280x800"},
        std::map<std::string, std::string>{
            {session.environmentName(), session.address()},
            {system.environmentName(), system.address()},
            {"XDG_RUNTIME_DIR", inFolder("runtime")},
            {"HOME", inFolder("home")},
            {"XDG_CONFIG_HOME", inFolder("config")},
            {"XDG_DATA_HOME", inFolder("data")},
            {"XDG_CACHE_HOME", inFolder("cache")},
            {"GSETTINGS_BACKEND", "keyfile"},
            {"XDG_CURRENT_DESKTOP", "GNOME"},
            {"XDG_SESSION_TYPE", "wayland"},
            {"NO_AT_BRIDGE", "1"},
        });
    if (!shell->started()) {
        return;
    }
    // Screenshots are for allow-listed names only; GNOME's screenshot tool's
    // is one of them.
    if (!connection.registerService(QStringLiteral("org.gnome.Screenshot"))) {
        return;
    }
    // The name belongs to the extension's watcher, so its arrival shows that the extension has
    // loaded and not merely that the shell is up.
    ready = waitUntil([this] { return connection.interface()->isServiceRegistered(watcherService).value(); },
                      startTimeout);
}

GnomeShellSession::~GnomeShellSession()
{
    // The shell ends before the buses it is connected to. The temporary folder goes later still,
    // when the members are destroyed.
    shell.reset();
    session.stop();
    system.stop();
}

// An empty list can mean no items or a failed call; the two look the same to the caller.
QStringList GnomeShellSession::registeredItems()
{
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherService << QStringLiteral("RegisteredStatusNotifierItems");
    const QDBusMessage reply = callAndWait(connection, get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    // Properties.Get wraps its result in a D-Bus variant, hence the two steps of unwrapping.
    return reply.arguments().at(0).value<QDBusVariant>().variant().toStringList();
}

// The shell writes the picture to the given path itself, and the counter gives each call a new
// file name. The call has to go out on the connection that owns the allow-listed name.
std::optional<QImage> GnomeShellSession::screenshot()
{
    const QString file = QDir(folder.path()).filePath(QStringLiteral("screen-%1.png").arg(++screenshots));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
    call << false << false << file;
    const QDBusMessage reply = callAndWait(connection, call);
    // A proper reply can still carry false as its first argument, the shell's own report that the
    // screenshot failed.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().at(0).toBool()) {
        return std::nullopt;
    }
    QImage image(file);
    QFile::remove(file);
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

std::string GnomeShellSession::log() const
{
    std::ifstream file(QDir(folder.path()).filePath(QStringLiteral("shell.log")).toStdString());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace lumeno::testing
