#pragma once

#include <QLatin1StringView>

namespace lumeno::platform::portal {

// Where the desktop portal answers, and the two interfaces Lumeno reaches
// without a generated proxy: GlobalShortcuts for its version property (read
// asynchronously by hand), Settings for the keyboard's repeat. The other
// interfaces' names live in our descriptions in ../dbus.
inline constexpr QLatin1StringView service{"org.freedesktop.portal.Desktop"};
inline constexpr QLatin1StringView objectPath{"/org/freedesktop/portal/desktop"};
inline constexpr QLatin1StringView globalShortcuts{"org.freedesktop.portal.GlobalShortcuts"};
inline constexpr QLatin1StringView settings{"org.freedesktop.portal.Settings"};

} // namespace lumeno::platform::portal
