#include "displayservices/ConnectorScanner.h"

#include "displayservices/DisplayIdentity.h"

#include <algorithm>
#include <set>

namespace lumeno::displayservices {

namespace {

// Most drivers report whether a connector drives a mode; some (NVIDIA's)
// report "disabled" for every connector. On a card where no connector is
// enabled although some are connected, a connected connector with a valid
// EDID counts as active instead.
void decideActive(std::vector<DrmConnector>& connectors)
{
    std::set<unsigned> honestCards;
    for (const DrmConnector& connector : connectors) {
        if (connector.connected && connector.enabled) {
            honestCards.insert(connector.card);
        }
    }
    for (DrmConnector& connector : connectors) {
        const bool reportsEnabled = honestCards.contains(connector.card);
        connector.active = connector.connected && (reportsEnabled ? connector.enabled : connector.edid.has_value());
    }
}

void makeIDsUnique(std::vector<DrmConnector>& connectors)
{
    // Two connectors hashing to one id are improbable, but a duplicate would
    // silently merge two displays. Scans see connectors in one order, so
    // moving the later one on is stable.
    std::set<platform::DisplayID> taken;
    for (DrmConnector& connector : connectors) {
        while (connector.id == 0 || taken.contains(connector.id)) {
            ++connector.id;
        }
        taken.insert(connector.id);
    }
}

} // namespace

std::optional<DrmConnector> ConnectorScanner::readConnector(const std::filesystem::path& classFolder,
                                                            const std::string& entry) const
{
    std::optional<ConnectorName> parsed = parseConnectorEntry(entry);
    if (!parsed) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> folder = root.resolve(classFolder / entry);
    if (!folder) {
        return std::nullopt;
    }
    DrmConnector connector;
    connector.card = parsed->card;
    connector.name = std::move(parsed->name);
    connector.kind = connectorKind(connector.name);
    connector.folder = std::move(*folder);
    connector.connected = root.readText(connector.folder, "status").valueOr("") == "connected";
    connector.enabled = root.readText(connector.folder, "enabled").valueOr("") == "enabled";
    if (const auto edid = root.readBytes(connector.folder, "edid", Edid::maximumSize)) {
        connector.edid = Edid::parse(*edid);
    }
    // Older kernels have no connector_id; the id is then made from the name.
    const Result<std::uint64_t, AttributeError> kernelID = root.readNumber(connector.folder, "connector_id");
    connector.id = displayIDForConnector(connector.card, connector.name,
                                         kernelID ? std::optional(kernelID.value()) : std::nullopt);
    return connector;
}

std::optional<std::vector<DrmConnector>> ConnectorScanner::scan() const
{
    const std::filesystem::path classFolder = root.path() / "class" / "drm";
    std::vector<std::string> entries;
    switch (root.list(classFolder, entries)) {
    case SysfsRoot::Listing::missing:
        return std::vector<DrmConnector>{};
    case SysfsRoot::Listing::unreadable:
        return std::nullopt;
    case SysfsRoot::Listing::listed:
        break;
    }
    std::vector<DrmConnector> connectors;
    for (const std::string& entry : entries) {
        if (std::optional<DrmConnector> connector = readConnector(classFolder, entry)) {
            connectors.push_back(std::move(*connector));
        }
    }
    std::sort(connectors.begin(), connectors.end(), [](const DrmConnector& a, const DrmConnector& b) {
        return std::tie(a.card, a.name) < std::tie(b.card, b.name);
    });
    decideActive(connectors);
    makeIDsUnique(connectors);
    return connectors;
}

std::optional<std::vector<DrmConnector>> ConnectorScanner::activeConnectors() const
{
    std::optional<std::vector<DrmConnector>> connectors = scan();
    if (connectors) {
        std::erase_if(*connectors, [](const DrmConnector& connector) { return !connector.active; });
    }
    return connectors;
}

} // namespace lumeno::displayservices
