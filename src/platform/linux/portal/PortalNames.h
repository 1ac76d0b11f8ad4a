#pragma once

#include <QLatin1StringView>

namespace lumeno::platform::portal {

// The names of the desktop portal as xdg-desktop-portal publishes them
// (org.freedesktop.portal.{GlobalShortcuts,Request,Session,Settings}.xml).
inline constexpr QLatin1StringView service{"org.freedesktop.portal.Desktop"};
inline constexpr QLatin1StringView objectPath{"/org/freedesktop/portal/desktop"};
inline constexpr QLatin1StringView globalShortcuts{"org.freedesktop.portal.GlobalShortcuts"};
inline constexpr QLatin1StringView request{"org.freedesktop.portal.Request"};
inline constexpr QLatin1StringView session{"org.freedesktop.portal.Session"};
inline constexpr QLatin1StringView settings{"org.freedesktop.portal.Settings"};
// Newer than Debian 12's xdg-desktop-portal: host programs name their
// application id through it. Called only where the portal answers to it.
inline constexpr QLatin1StringView registry{"org.freedesktop.host.portal.Registry"};

} // namespace lumeno::platform::portal
