#pragma once

#include <memory>
#include <string>

namespace lumeno::platform {

// The answer of an alert whose first button was chosen; the n-th button
// (counted from zero) answers alertFirstButtonReturn + n.
inline constexpr int alertFirstButtonReturn = 1000;

// A modal message with buttons, the first of them the default.
class Alert {
public:
    virtual ~Alert() = default;

    virtual void setMessageText(std::string text) = 0;
    virtual void setInformativeText(std::string text) = 0;
    virtual void addButton(std::string title) = 0;
    // Shows the alert and blocks until the user chooses a button.
    virtual int runModal() = 0;
};

class Alerts {
public:
    virtual ~Alerts() = default;

    virtual std::unique_ptr<Alert> makeAlert() = 0;
};

} // namespace lumeno::platform
