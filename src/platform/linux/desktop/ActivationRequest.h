#pragma once

#include <optional>
#include <string>

namespace lumeno::platform {

// What a launcher hands over with a request to bring Lumeno forward: the
// tokens that let the window manager give the window focus.
struct ActivationRequest {
    // xdg-activation token (Wayland).
    std::optional<std::string> activationToken;
    // Startup-notification id (X11).
    std::optional<std::string> desktopStartupId;

    friend bool operator==(const ActivationRequest&, const ActivationRequest&) = default;
};

} // namespace lumeno::platform
