#pragma once

#include <QDBusConnection>

#include <functional>
#include <optional>
#include <string_view>

namespace lumeno::platform::handover {

// A desktop component that takes the brightness keys for its own brightness
// handling on X11, known by the name it holds on the session bus while it
// runs. Lumeno names one in its help only when it really runs; any other
// program (xbindkeys, sxhkd …) holds the keys unnamed.
enum class KeysHolder {
    gnome,            // gsd-media-keys / gsd-power
    kde,              // kglobalaccel with PowerDevil's shortcuts
    xfcePowerManager, // xfce4-power-manager
    matePowerManager, // mate-power-manager
    cinnamon,         // cinnamon-settings-daemon's media keys / power
};

// Asks the session bus which of them runs now. It never starts one: names
// are looked up, not activated. The bus is asked for on each look, so that
// a session bus that came back is the one asked.
class KeysHolderFinder {
public:
    explicit KeysHolderFinder(std::function<QDBusConnection()> currentBus) : currentBus(std::move(currentBus)) {}

    std::optional<KeysHolder> find() const;

private:
    std::function<QDBusConnection()> currentBus;
};

} // namespace lumeno::platform::handover
