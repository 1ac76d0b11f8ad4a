#pragma once

#include "platform/Button.h"
#include "platform/linux/widgets/WidgetButtonOf.h"

#include <QCheckBox>

#include <functional>
#include <string>

namespace lumeno::platform {

// A check box on a QCheckBox. Qt flips the box on a click before the action
// runs, as the platform's check boxes do; the action may set it back.
class WidgetCheckbox final : public WidgetButtonOf<Checkbox, QCheckBox> {
public:
    WidgetCheckbox(std::string title, std::function<void()> action);

    // A check box has one look.
    void setBezelStyle(BezelStyle) override {}
    void setChecked(bool checked) override { qtWidget().setChecked(checked); }
    bool isChecked() const override { return qtWidget().isChecked(); }
};

} // namespace lumeno::platform
