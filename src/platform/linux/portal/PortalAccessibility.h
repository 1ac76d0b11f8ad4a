#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/portal/GlobalShortcutsClient.h"

namespace lumeno::platform::portal {

// Trust on a Wayland session: the person approved the brightness shortcuts
// in the desktop's dialog and the desktop really bound both. The prompt
// opens that dialog; its outcome comes later, and the program's permission
// timer picks it up.
class PortalAccessibility final : public Accessibility {
public:
    explicit PortalAccessibility(GlobalShortcutsClient& client) : client(client) {}

    bool isProcessTrusted() const override { return client.isBound(); }
    bool isProcessTrustedWithPrompt() override
    {
        if (!client.isBound()) {
            client.requestBinding();
        }
        return client.isBound();
    }

private:
    GlobalShortcutsClient& client;
};

} // namespace lumeno::platform::portal
