#pragma once

namespace lumeno::platform {

// The places in the desktop's settings that Lumeno sends the user to.
enum class SettingsPanel {
    keyboardShortcuts, // where the brightness keys can be bound (the key grab's counterpart of a permission)
    systemSettings,    // the settings application as a whole
    autostart,         // the applications started at login
};

} // namespace lumeno::platform
