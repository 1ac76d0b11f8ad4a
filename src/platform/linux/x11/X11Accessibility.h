#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/x11/SessionEnvironment.h"
#include "platform/linux/x11/XServerLink.h"

namespace lumeno::platform {

// On X11 any client may grab keys, so there is no permission to ask for:
// the process counts as trusted while the session is X11 and its X server
// answers. On Wayland nothing here can take the keys, so the answer is no
// and `lumeno step` is the way in. The prompt has nothing to show.
//
// Asked on every key press and timer tick, so it asks the standing link,
// which opens no connection and sends no request while the server answers.
class X11Accessibility final : public Accessibility {
public:
    X11Accessibility(SessionEnvironment session, XServerLink& link) : session(std::move(session)), link(link) {}

    bool isProcessTrusted() const override;
    bool isProcessTrustedWithPrompt() override { return isProcessTrusted(); }

private:
    SessionEnvironment session;
    XServerLink& link;
};

} // namespace lumeno::platform
