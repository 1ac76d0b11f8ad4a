#include "platform/linux/handover/KeysHolder.h"

#include <QDBusConnectionInterface>

namespace lumeno::platform::handover {

namespace {

bool runs(const QDBusConnection& bus, std::string_view name)
{
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon) {
        return false;
    }
    const QDBusReply<bool> reply =
        daemon->isServiceRegistered(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return reply.isValid() && reply.value();
}

} // namespace

std::optional<KeysHolder> KeysHolderFinder::find() const
{
    const QDBusConnection bus = currentBus();
    const auto runs = [&bus](std::string_view name) { return handover::runs(bus, name); };
    // The names each daemon takes on the bus, as their Debian packages'
    // binaries and service files have them.
    if (runs("org.cinnamon.SettingsDaemon.KeybindingHandler") || runs("org.cinnamon.SettingsDaemon.Power")) {
        return KeysHolder::cinnamon;
    }
    if (runs("org.gnome.SettingsDaemon.MediaKeys") || runs("org.gnome.SettingsDaemon.Power")) {
        return KeysHolder::gnome;
    }
    // kglobalaccel alone holds nothing of the brightness keys; PowerDevil
    // registers them with it.
    if (runs("org.kde.kglobalaccel") && runs("org.kde.Solid.PowerManagement")) {
        return KeysHolder::kde;
    }
    if (runs("org.xfce.PowerManager")) {
        return KeysHolder::xfcePowerManager;
    }
    if (runs("org.mate.PowerManager")) {
        return KeysHolder::matePowerManager;
    }
    return std::nullopt;
}

} // namespace lumeno::platform::handover
