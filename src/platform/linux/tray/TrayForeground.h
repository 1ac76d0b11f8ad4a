#pragma once

#include <QColor>

#include <optional>

namespace lumeno::platform {

// The colour an XEmbed system tray asks its icons to be drawn in, from the
// _NET_SYSTEM_TRAY_COLORS property of the tray's manager window (system
// tray protocol 0.4): the colour of its own text on its own background.
// Absent away from X11, with no tray, or from a tray that publishes none.
std::optional<QColor> publishedTrayForeground();

} // namespace lumeno::platform
