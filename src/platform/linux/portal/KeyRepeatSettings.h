#pragma once

#include "platform/linux/portal/HeldKeyRepeat.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
// Settings interface, asynchronously, and follows its changes. Desktops that do not publish these keys
// there get the fallback.
class KeyRepeatSettings final : public QObject {
    Q_OBJECT

public:
    explicit KeyRepeatSettings(QDBusConnection connection) : connection(std::move(connection)) {}
    ~KeyRepeatSettings() override;
    KeyRepeatSettings(const KeyRepeatSettings&) = delete;
    KeyRepeatSettings& operator=(const KeyRepeatSettings&) = delete;

    // Reads the rate now and again whenever the desktop says one of its keys
    // changed; `changed` runs on the main thread with each rate read.
    void follow(std::function<void(KeyRepeatRate)> changed);
    // The session bus came back: the desktop's settings are read and followed
    // there, and the old connection's signals are let go.
    void moveTo(QDBusConnection fresh);

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    void subscribe();
    void unsubscribe();
    void read();

    QDBusConnection connection;
    std::function<void(KeyRepeatRate)> onRate;
    bool following = false;
};

} // namespace lumeno::platform::portal
