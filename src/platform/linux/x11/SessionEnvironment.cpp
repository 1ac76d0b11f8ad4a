/*
 * Copies the session's environment variables into a plain value, from which the Wayland and sway
 * questions are answered without reading the environment again.
 */
#include "platform/linux/x11/SessionEnvironment.h"

#include <cstdlib>

namespace lumeno::platform {

namespace {

// A variable set to nothing counts as unset, so has_value() implies text.
std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace

SessionEnvironment SessionEnvironment::fromProcess()
{
    return SessionEnvironment{.display = variable("DISPLAY"),
                              .waylandDisplay = variable("WAYLAND_DISPLAY"),
                              .sessionType = variable("XDG_SESSION_TYPE"),
                              .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
                              .swaySocket = variable("SWAYSOCK")};
}

bool SessionEnvironment::isWayland() const
{
    return sessionType == "wayland" || waylandDisplay.has_value();
}

bool SessionEnvironment::isSway() const
{
    // The socket alone is not enough: the session must also count as Wayland.
    return isWayland() && (swaySocket.has_value() || currentDesktop == "sway");
}

} // namespace lumeno::platform
