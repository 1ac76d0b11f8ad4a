#pragma once

#include "platform/Button.h"
#include "platform/linux/widgets/WidgetView.h"

#include <QCheckBox>

#include <functional>
#include <string>

namespace lumeno::platform {

// A check box on a QCheckBox. Qt flips the box on a click before the action
// runs, as the platform's check boxes do; the action may set it back.
class WidgetCheckbox final : public WidgetViewOf<Checkbox, QCheckBox> {
public:
    WidgetCheckbox(std::string title, std::function<void()> action);

    void setTitle(std::string title) override;
    // A check box has one look.
    void setBezelStyle(BezelStyle) override {}
    void setAction(std::function<void()> action) override { this->action = std::move(action); }
    void setEnabled(bool enabled) override { qtWidget().setEnabled(enabled); }
    void setChecked(bool checked) override { qtWidget().setChecked(checked); }
    bool isChecked() const override { return qtWidget().isChecked(); }

private:
    std::function<void()> action;
};

} // namespace lumeno::platform
