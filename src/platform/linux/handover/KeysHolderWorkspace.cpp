/*
 * Sends the program's request for its permission pane to the settings application of the component
 * holding the keys, if settingsFor() knows one and it can be located. When one of these conditions
 * fails, the inner workspace gets the URL unchanged.
 */
#include "platform/linux/handover/KeysHolderWorkspace.h"

#include <string_view>

namespace lumeno::platform::handover {

namespace {

// The address the program opens for its permission.
constexpr std::string_view permissionPane = "x-apple.systempreferences:com.apple.preference.security";

std::optional<std::string> settingsFor(KeysHolder holder)
{
    switch (holder) {
    case KeysHolder::xfcePowerManager:
        return "xfce4-power-manager-settings"; // xfce4-power-manager's own desktop file
    case KeysHolder::matePowerManager:
        return "mate-session-properties"; // Startup Applications
    case KeysHolder::gnome:
    case KeysHolder::kde:
    case KeysHolder::cinnamon:
        break;
    }
    return std::nullopt;
}

} // namespace

bool KeysHolderWorkspace::openURL(const std::string& url)
{
    // A prefix test, so addresses that go on after the pane's name match too. The holder is looked
    // up only for these.
    if (std::string_view(url).starts_with(permissionPane)) {
        if (const std::optional<KeysHolder> running = holder()) {
            if (const std::optional<std::string> identifier = settingsFor(*running)) {
                if (const std::optional<std::string> application = inner.urlForApplication(*identifier)) {
                    inner.openApplication(*application);
                    return true;
                }
            }
        }
    }
    return inner.openURL(url);
}

} // namespace lumeno::platform::handover
