/*
 * Splits DRM folder names into card number and connector name, joins them again, and sorts
 * connectors into built-in and external by their type prefix.
 */
#include "displayservices/DrmConnector.h"

#include <algorithm>
#include <charconv>

#include <array>

namespace lumeno::displayservices {

std::string DrmConnector::directoryName() const
{
    return "card" + std::to_string(card) + "-" + name;
}

ConnectorKind connectorKind(std::string_view connectorName)
{
    // The hyphen is part of the match, so a longer type name that merely begins with these letters
    // does not count. Types not listed are external.
    constexpr std::array<std::string_view, 3> internalTypes{"eDP-", "LVDS-", "DSI-"};
    for (std::string_view type : internalTypes) {
        if (connectorName.starts_with(type)) {
            return ConnectorKind::internal;
        }
    }
    return ConnectorKind::external;
}

std::optional<ConnectorName> parseConnectorEntry(std::string_view entry)
{
    constexpr std::string_view prefix = "card";
    constexpr std::size_t longestName = 64;
    if (!entry.starts_with(prefix)) {
        return std::nullopt;
    }
    entry.remove_prefix(prefix.size());
    unsigned card = 0;
    auto [stop, error] = std::from_chars(entry.data(), entry.data() + entry.size(), card);
    // "card0" fails because the digits reach the end, and "card-1" because no digit follows the
    // prefix.
    if (error != std::errc() || stop == entry.data() || stop == entry.data() + entry.size() || *stop != '-') {
        return std::nullopt;
    }
    // Only the first hyphen separates: "card1-HDMI-A-2" gives card 1 and "HDMI-A-2".
    std::string_view name(stop + 1, entry.data() + entry.size() - (stop + 1));
    auto allowed = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    };
    // Slashes and dots are refused, so directoryName yields a single folder name.
    if (name.empty() || name.size() > longestName || !std::all_of(name.begin(), name.end(), allowed)) {
        return std::nullopt;
    }
    return ConnectorName{card, std::string(name)};
}

} // namespace lumeno::displayservices
