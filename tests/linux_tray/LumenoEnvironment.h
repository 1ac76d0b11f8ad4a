#pragma once

#include "PrivateBus.h"
#include "SysfsFixture.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace lumeno::testing {

// What the lumeno program runs with in the tests: the given buses, a home of
// the test's own, displays from a fixture sysfs tree, English texts and Qt's
// offscreen platform; nothing of the machine's own session.
inline QProcessEnvironment lumenoEnvironment(const PrivateBus& sessionBus, const PrivateBus& systemBus,
                                             const QTemporaryDir& home, const SysfsFixture& sysfs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(sessionBus.address()));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(systemBus.address()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("LUMENO_SYSFS_ROOT"), QString::fromStdString(sysfs.root().string()));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

} // namespace lumeno::testing
