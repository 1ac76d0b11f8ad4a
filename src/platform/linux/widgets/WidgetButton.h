#pragma once

#include "platform/Button.h"
#include "platform/linux/widgets/WidgetButtonOf.h"

#include <QPushButton>

#include <functional>
#include <string>

namespace lumeno::platform {

// A button on a QPushButton: the push bezel is the desktop's ordinary push
// button, the recessed one its flat look. A button keeps its own width even
// where its stack gives it more room.
class WidgetButton final : public WidgetButtonOf<Button, QPushButton> {
public:
    WidgetButton(std::string title, std::function<void()> action);

    void setBezelStyle(BezelStyle style) override;
};

} // namespace lumeno::platform
