#pragma once

#include <QDBusConnection>

namespace lumeno::platform {

class DesktopFacilities;
class SingleInstance;

// What each area of the desktop platform is built from: the two buses (either
// may be disconnected: Lumeno then runs without what needs it) and the event
// loop, application, bundle and log of the desktop area.
struct FacilityContext {
    QDBusConnection sessionBus;
    QDBusConnection systemBus;
    DesktopFacilities& desktop;
    // Null without a session bus. Areas add their actions to it (the keys
    // area's "step").
    SingleInstance* instance;
};

} // namespace lumeno::platform
