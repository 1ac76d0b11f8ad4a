#pragma once

#include "platform/Alert.h"
#include "platform/linux/widgets/OpenAlerts.h"

namespace lumeno::platform {

// Alerts as modal message boxes, one of each on screen at a time. The
// alerts it makes must not outlive it.
class MessageBoxAlerts final : public Alerts {
public:
    std::unique_ptr<Alert> makeAlert() override;

private:
    OpenAlerts open;
};

} // namespace lumeno::platform
