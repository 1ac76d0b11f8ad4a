#include "displayservices/BacklightChooser.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace lumeno::displayservices {

namespace {

// "0000:00:02.0": domain, bus, device and function in hexadecimal.
bool isPciAddress(const std::string& name)
{
    constexpr std::string_view shape = "hhhh:hh:hh.h";
    if (name.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool hex = std::isxdigit(static_cast<unsigned char>(name[i])) != 0;
        if (shape[i] == 'h' ? !hex : name[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

bool isConnectorFolder(const std::string& name)
{
    return name.starts_with("card") && name.find('-') != std::string::npos;
}

// The nearest ancestor of `folder` (inside the root) whose name passes `test`.
template <typename Test>
std::optional<std::filesystem::path> nearestAncestor(const SysfsRoot& root, std::filesystem::path folder, Test test)
{
    while (folder.has_relative_path() && root.contains(folder) && folder != root.path()) {
        if (test(folder.filename().string())) {
            return folder;
        }
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// A device that does not say what it is (no `type` file, or a word this
// code does not know) is taken for the least trusted kind: raw, which ranks
// last and keeps the highest floor.
BacklightType parseType(std::string_view text)
{
    if (text == "firmware") {
        return BacklightType::firmware;
    }
    if (text == "platform") {
        return BacklightType::platform;
    }
    return BacklightType::raw;
}

} // namespace

std::vector<BacklightChooser::Candidate> BacklightChooser::candidates() const
{
    const std::filesystem::path classFolder = root.path() / "class" / "backlight";
    std::vector<std::string> names;
    std::vector<Candidate> found;
    if (root.list(classFolder, names) != SysfsRoot::Listing::listed) {
        return found;
    }
    for (const std::string& name : names) {
        std::optional<std::filesystem::path> folder = root.resolve(classFolder / name);
        if (!folder) {
            continue;
        }
        const BacklightType type = parseType(root.readText(*folder, "type").valueOr(""));
        // The ancestors are looked for above the device's own folder.
        Candidate candidate{BacklightDevice{name, type, *folder},
                            nearestAncestor(root, folder->parent_path(), isPciAddress),
                            nearestAncestor(root, folder->parent_path(), isConnectorFolder)};
        found.push_back(std::move(candidate));
    }
    return found;
}

std::optional<BacklightDevice> BacklightChooser::choose(const DrmConnector& panel) const
{
    const std::optional<std::filesystem::path> panelPci = nearestAncestor(root, panel.folder, isPciAddress);
    std::optional<Candidate> best;
    auto rank = [&](const Candidate& candidate) {
        const bool ownsPanel = candidate.connectorFolder == panel.folder;
        return std::make_tuple(static_cast<int>(candidate.device.type), !ownsPanel, candidate.device.name);
    };
    for (Candidate& candidate : candidates()) {
        if (candidate.connectorFolder && candidate.connectorFolder != panel.folder) {
            continue; // another panel's own backlight
        }
        const bool samePciParent = candidate.pciParent == panelPci;
        const bool offPci = !candidate.pciParent && candidate.device.type != BacklightType::raw;
        if (!samePciParent && !offPci) {
            continue;
        }
        if (!best || rank(candidate) < rank(*best)) {
            best = std::move(candidate);
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return best->device;
}

} // namespace lumeno::displayservices
