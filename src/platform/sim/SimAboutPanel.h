#pragma once

#include "platform/AboutPanel.h"

#include <vector>

namespace lumeno::sim {

class SimAboutPanel final : public platform::AboutPanel {
public:
    void orderFrontStandardAboutPanel(const platform::AboutPanelOptions& options) override
    {
        orders.push_back(options);
    }

    // Every time the panel was ordered to the front, oldest first.
    const std::vector<platform::AboutPanelOptions>& ordered() const { return orders; }
    bool isOpen() const { return !orders.empty(); }

private:
    std::vector<platform::AboutPanelOptions> orders;
};

} // namespace lumeno::sim
