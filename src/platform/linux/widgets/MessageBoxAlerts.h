#pragma once

#include "platform/Alert.h"

namespace lumeno::platform {

// Alerts as modal message boxes.
class MessageBoxAlerts final : public Alerts {
public:
    std::unique_ptr<Alert> makeAlert() override;
};

} // namespace lumeno::platform
