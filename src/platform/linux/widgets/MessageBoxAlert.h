#pragma once

#include "platform/Alert.h"
#include "platform/linux/widgets/OpenAlerts.h"

#include <string>
#include <vector>

namespace lumeno::platform {

// An alert on a QMessageBox, run in its own modal event loop. The first
// button is the default (Return) and the last the one that Escape and the
// frame's close box choose, so dismissing an alert never agrees to it; the
// desktop's own button order decides where each one sits. An alert without
// buttons gets the desktop's OK, answering as the first button.
//
// One alert at a time: while the same alert (same texts and buttons) is on
// screen, running it again raises the open one and answers as dismissed,
// without a second window.
class MessageBoxAlert final : public Alert {
public:
    // `open` is shared by all alerts and must outlive this one.
    explicit MessageBoxAlert(OpenAlerts& open) : open(open) {}

    void setMessageText(std::string text) override { messageText = std::move(text); }
    void setInformativeText(std::string text) override { informativeText = std::move(text); }
    void addButton(std::string title) override { buttons.push_back(std::move(title)); }
    int runModal() override;

private:
    std::string identity() const;
    int dismissedAnswer() const;

    OpenAlerts& open;
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
};

} // namespace lumeno::platform
