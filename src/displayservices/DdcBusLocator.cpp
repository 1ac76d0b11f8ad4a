/*
 * Turns a connector into an I2C bus number by trying three lookups in a fixed order and keeping
 * the first answer. A lookup that finds nothing returns an empty optional, which lets the next one
 * run. All of them go through the shared SysfsRoot and accept a folder name only if busNumber can
 * parse it.
 */
#include "displayservices/DdcBusLocator.h"

#include <charconv>
#include <string>
#include <vector>

namespace lumeno::displayservices {

std::optional<unsigned> DdcBusLocator::busNumber(std::string_view name)
{
    constexpr std::string_view prefix = "i2c-";
    constexpr unsigned largestBus = 1u << 20; // far beyond any real adapter count
    // A bare "i2c-" has no digits and is refused here. Further down the whole rest must be digits,
    // so "i2c-7" gives 7, while "i2c-7x" leaves stop short of the end and gives nothing.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    unsigned bus = 0;
    auto [stop, error] = std::from_chars(name.data(), name.data() + name.size(), bus);
    if (error != std::errc() || stop != name.data() + name.size() || bus > largestBus) {
        return std::nullopt;
    }
    return bus;
}

std::optional<unsigned> DdcBusLocator::busFor(const DrmConnector& connector) const
{
    if (auto bus = busOfDdcLink(connector)) {
        return bus;
    }
    if (auto bus = busInsideConnector(connector)) {
        return bus;
    }
    return busOfAuxChannel(connector);
}

std::optional<unsigned> DdcBusLocator::busOfDdcLink(const DrmConnector& connector) const
{
    std::optional<std::filesystem::path> adapter = root.resolve(connector.folder / "ddc");
    if (!adapter) {
        return std::nullopt;
    }
    // The number comes from the last part of the resolved path, so a link that ends in a folder
    // not called i2c-N yields nothing and busFor goes on.
    return busNumber(adapter->filename().string());
}

std::optional<unsigned> DdcBusLocator::busInsideConnector(const DrmConnector& connector) const
{
    std::vector<std::string> names;
    if (root.list(connector.folder, names) != SysfsRoot::Listing::listed) {
        return std::nullopt;
    }
    for (const std::string& name : names) {
        if (auto bus = busNumber(name)) {
            return bus;
        }
    }
    return std::nullopt;
}

std::optional<unsigned> DdcBusLocator::busOfAuxChannel(const DrmConnector& connector) const
{
    std::vector<std::string> names;
    if (root.list(connector.folder, names) != SysfsRoot::Listing::listed) {
        return std::nullopt;
    }
    std::string auxName;
    for (const std::string& name : names) {
        if (!name.starts_with("drm_dp_aux")) {
            continue;
        }
        if (std::optional<std::filesystem::path> aux = root.resolve(connector.folder / name)) {
            auxName = root.readText(*aux, "name").valueOr("");
            break;
        }
    }
    // An unreadable channel name must end the search here: the comparison below gives an
    // unreadable adapter name the same fallback text, so the two would match.
    if (auxName.empty()) {
        return std::nullopt;
    }
    // The AUX channel's I2C adapter is registered under the channel's name.
    const std::filesystem::path adapters = root.path() / "bus" / "i2c" / "devices";
    if (root.list(adapters, names) != SysfsRoot::Listing::listed) {
        return std::nullopt;
    }
    for (const std::string& name : names) {
        std::optional<unsigned> bus = busNumber(name);
        // Entries that are not adapters, such as a device "4-0037", have no bus number and are
        // skipped before their files are touched.
        std::optional<std::filesystem::path> adapter = bus ? root.resolve(adapters / name) : std::nullopt;
        if (adapter && root.readText(*adapter, "name").valueOr("") == auxName) {
            return bus;
        }
    }
    return std::nullopt;
}

} // namespace lumeno::displayservices
