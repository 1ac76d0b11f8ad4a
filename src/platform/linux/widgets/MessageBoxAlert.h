#pragma once

#include "platform/Alert.h"

#include <string>
#include <vector>

namespace lumeno::platform {

// An alert on a QMessageBox, run in its own modal event loop. The first
// button is the default (Return) and the last the one that Escape and the
// frame's close box choose, so dismissing an alert never agrees to it; the
// desktop's own button order decides where each one sits. An alert without
// buttons gets the desktop's OK, answering as the first button.
class MessageBoxAlert final : public Alert {
public:
    void setMessageText(std::string text) override { messageText = std::move(text); }
    void setInformativeText(std::string text) override { informativeText = std::move(text); }
    void addButton(std::string title) override { buttons.push_back(std::move(title)); }
    int runModal() override;

private:
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
};

} // namespace lumeno::platform
