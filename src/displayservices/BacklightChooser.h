#pragma once

#include "displayservices/BacklightDevice.h"
#include "displayservices/DrmConnector.h"
#include "displayservices/SysfsRoot.h"

#include <optional>
#include <vector>

namespace lumeno::displayservices {

// Picks the backlight of a built-in panel the way systemd-backlight does:
// among the devices of the panel's graphics card (the same PCI parent), plus
// firmware and platform devices that sit on no PCI device at all, firmware
// wins over platform over raw. A raw device inside a connector's folder
// belongs to that connector alone.
class BacklightChooser {
public:
    explicit BacklightChooser(const SysfsRoot& root) : root(root) {}

    std::optional<BacklightDevice> choose(const DrmConnector& panel) const;

private:
    struct Candidate {
        BacklightDevice device;
        std::optional<std::filesystem::path> pciParent;
        std::optional<std::filesystem::path> connectorFolder;
    };

    std::vector<Candidate> candidates() const;

    const SysfsRoot& root;
};

} // namespace lumeno::displayservices
