#pragma once

#include "platform/View.h"

#include <functional>
#include <string>

namespace lumeno::platform {

// The frame a button is drawn with. The values are the platform's own codes
// for the two looks, so they read the same in logs and in the simulator.
enum class BezelStyle {
    push = 1,      // the standard rounded push button
    recessed = 13, // a light, borderless look for secondary actions
};

// A push button. Clicking an enabled, visible button calls its action on the
// main thread; a new button is enabled, has the push bezel and no action.
class Button : public View {
public:
    virtual void setTitle(std::string title) = 0;
    virtual void setBezelStyle(BezelStyle style) = 0;
    virtual void setAction(std::function<void()> action) = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// A button with a check box in front of its title. A click flips the box,
// then calls the action, which may set the box back.
class Checkbox : public Button {
public:
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
};

} // namespace lumeno::platform
