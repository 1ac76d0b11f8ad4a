#pragma once

#include "displayservices/DrmConnector.h"
#include "displayservices/SysfsRoot.h"

#include <optional>

namespace lumeno::displayservices {

// Finds the I2C bus over which a connector's monitor speaks DDC/CI: the
// connector's "ddc" link, an i2c-N folder inside it, or the I2C adapter that
// carries the name of its DisplayPort AUX channel. Absent when none of them
// is there; the monitor is then looked for by its EDID.
class DdcBusLocator {
public:
    explicit DdcBusLocator(const SysfsRoot& root) : root(root) {}

    std::optional<unsigned> busFor(const DrmConnector& connector) const;

    // N for "i2c-N", nothing for any other name.
    static std::optional<unsigned> busNumber(std::string_view name);

private:
    std::optional<unsigned> busOfDdcLink(const DrmConnector& connector) const;
    std::optional<unsigned> busInsideConnector(const DrmConnector& connector) const;
    std::optional<unsigned> busOfAuxChannel(const DrmConnector& connector) const;

    const SysfsRoot& root;
};

} // namespace lumeno::displayservices
