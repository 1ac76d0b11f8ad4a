#pragma once

#include "platform/Displays.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumeno::displayservices {

// A display's id, stable for its connector across scans and restarts, never 0.
//
// From Linux 6.5 a connector reports the kernel's own object id; those are
// unique only within one card, so the card number goes into the top byte.
// Older kernels (or an unusable value) get a hash of the connector's name
// with the top bit set, which keeps the two kinds of id apart.
platform::DisplayID displayIDForConnector(unsigned card, std::string_view connectorName,
                                          std::optional<std::uint64_t> kernelConnectorID);

} // namespace lumeno::displayservices
