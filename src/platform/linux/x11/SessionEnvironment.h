#pragma once

#include <optional>
#include <string>

namespace lumeno::platform {

// What the login session says about itself through the environment: which
// display server it runs on and which desktop it is. Read once by the entry
// point; tests build their own.
struct SessionEnvironment {
    std::optional<std::string> display = std::nullopt;           // DISPLAY
    std::optional<std::string> waylandDisplay = std::nullopt;    // WAYLAND_DISPLAY
    std::optional<std::string> sessionType = std::nullopt;       // XDG_SESSION_TYPE
    std::optional<std::string> currentDesktop = std::nullopt;    // XDG_CURRENT_DESKTOP
    std::optional<std::string> swaySocket = std::nullopt;        // SWAYSOCK, which sway gives what it starts

    static SessionEnvironment fromProcess();

    // A Wayland session, even where an X server (Xwayland) also answers:
    // there a grab on X sees only the keys typed into X windows.
    bool isWayland() const;
    // sway, by its own socket or the desktop's name: the compositor whose
    // binding syntax Lumeno can write out.
    bool isSway() const;
};

} // namespace lumeno::platform
