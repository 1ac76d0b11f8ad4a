#pragma once

#include <QDBusConnection>

namespace lumeno::platform {

class DesktopFacilities;
class SessionConnection;
class SingleInstance;

// What each area of the desktop platform is built from: the two buses (either
// may be disconnected: Lumeno then runs without what needs it) and the event
// loop, application, bundle and log of the desktop area.
struct FacilityContext {
    QDBusConnection sessionBus;
    QDBusConnection systemBus;
    // The session bus as it comes back after a loss: what lives on it
    // follows it to each new connection.
    const SessionConnection& session;
    DesktopFacilities& desktop;
    // Null without a session bus. Areas add their actions to it (the keys
    // area's "step").
    SingleInstance* instance;
};

} // namespace lumeno::platform
