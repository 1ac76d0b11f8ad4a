#pragma once

#include "platform/linux/portal/HeldKeyRepeat.h"

#include <QDBusConnection>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

namespace lumeno::platform::portal {

// The desktop's keyboard repeat as GNOME keeps it
// (org.gnome.desktop.peripherals.keyboard: repeat, delay and repeat-interval,
// in milliseconds), where its values make sense; the fallback for the rest.
// A zero delay or interval would make a held key fire without pause.
KeyRepeatRate keyRepeatFrom(std::optional<bool> repeats, std::optional<std::uint32_t> delayMilliseconds,
                            std::optional<std::uint32_t> intervalMilliseconds);

// Reads the keyboard repeat from the desktop's settings through the portal's
// Settings interface, asynchronously. Desktops that do not publish these keys
// there get the fallback.
class KeyRepeatSettings final : public QObject {
    Q_OBJECT

public:
    explicit KeyRepeatSettings(QDBusConnection connection) : connection(std::move(connection)) {}

    // `done` runs once, on the main thread, when every answer is in.
    void read(std::function<void(KeyRepeatRate)> done);

private:
    QDBusConnection connection;
};

} // namespace lumeno::platform::portal
