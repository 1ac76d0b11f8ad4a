#pragma once

#include "platform/Font.h"
#include "platform/sim/SimView.h"

#include <functional>
#include <string>
#include <utility>

namespace lumeno::sim {

// What a push button and a check box share in the simulated world: the
// title, the enabled flag and the action a click runs. A check box is such a
// button that keeps a state as well.
template <class Interface>
class SimButtonOf : public SimViewOf<Interface> {
public:
    void setTitle(std::string value) override { currentTitle = std::move(value); }
    void setAction(std::function<void()> value) override { action = std::move(value); }
    void setEnabled(bool value) override { enabled = value; }

    const std::string& title() const { return currentTitle; }
    bool isEnabled() const { return enabled; }
    bool hasAction() const { return static_cast<bool>(action); }

    // A user's click: when the button is shown and enabled, it takes the
    // click and runs the action; answers whether it did.
    bool click()
    {
        if (!enabled || !this->isShown()) {
            return false;
        }
        takeClick();
        if (action) {
            // A copy: the action may replace itself or tear down its owner.
            auto run = action;
            run();
        }
        return true;
    }

protected:
    SimButtonOf(const platform::Fonts& fonts, std::string title, std::function<void()> action)
        : fonts(fonts), currentTitle(std::move(title)), action(std::move(action))
    {
    }

    // What a click changes in the button itself, before the action runs.
    virtual void takeClick() {}

    double titleWidth() const { return fonts.textWidth(currentTitle, platform::Font{}); }
    // What the shown content adds after a disabled button.
    const char* disabledMark() const { return enabled ? "" : " (disabled)"; }

private:
    const platform::Fonts& fonts;
    std::string currentTitle;
    std::function<void()> action;
    bool enabled = true;
};

} // namespace lumeno::sim
