/*
 * Derives the environment for a lumeno process from the test's own: it copies all variables, then
 * overrides or removes those that would lead to the machine's real session, and points the file
 * locations into the test's home folder.
 */
#include "WaylandSession.h"

namespace lumeno::testing {

std::filesystem::path WaylandSession::defaultsFile() const
{
    return home / ".config" / "org.lumeno.Lumeno" / "defaults.conf";
}

QProcessEnvironment WaylandSession::environment() const
{
    const QString homeFolder = QString::fromStdString(home.string());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(sessionBus));
    // An address is set rather than removed, because without the variable D-Bus clients fall back
    // to the machine's system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + homeFolder +
                                                                      QStringLiteral("/no-bus"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-lumeno-test"));
    // Both may have been copied from a real desktop session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("SWAYSOCK"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
    environment.insert(QStringLiteral("HOME"), homeFolder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / ".config").string()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), homeFolder);
    environment.insert(QStringLiteral("LUMENO_SYSFS_ROOT"), QString::fromStdString(sysfsRoot.string()));
    // LANGUAGE goes before LC_ALL when Qt picks the interface language, so an inherited value
    // would win.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

} // namespace lumeno::testing
