#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/x11/SessionEnvironment.h"

namespace lumeno::platform {

// On X11 any client may grab keys, so there is no permission to ask for:
// the process counts as trusted while the session is X11 and its X server
// answers. On Wayland nothing here can take the keys, so the answer is no
// and `lumeno step` is the way in. The prompt has nothing to show.
class X11Accessibility final : public Accessibility {
public:
    explicit X11Accessibility(SessionEnvironment session) : session(std::move(session)) {}

    bool isProcessTrusted() const override;
    bool isProcessTrustedWithPrompt() override { return isProcessTrusted(); }

private:
    SessionEnvironment session;
};

} // namespace lumeno::platform
