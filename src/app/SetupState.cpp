#include "app/SetupState.h"

#include "platform/Localization.h"

#include <filesystem>
#include <system_error>

namespace lumeno {

std::string_view SetupState::englishTitle() const
{
    // The order is the ranking: a missing installation outranks everything,
    // a missing service outranks the permission, the permission the tap.
    if (!installed) {
        return "Move Lumeno to Applications";
    }
    if (displays == Displays::serviceUnavailable) {
        return "Brightness Control Unavailable";
    }
    if (!accessibilityTrusted) {
        return "Accessibility Permission Needed";
    }
    if (!keyTapActive) {
        return "Brightness Keys Not Ready";
    }
    switch (displays) {
    case Displays::checking:
        return "Checking Displays\u2026";
    case Displays::available:
        return "Ready to Sync Brightness";
    case Displays::unavailable:
    case Displays::serviceUnavailable:
        break;
    }
    return "No Supported Display Available";
}

std::string SetupState::title(const platform::Localization& localization) const
{
    return localization.localized(englishTitle());
}

bool SetupState::isReady() const
{
    return installed && accessibilityTrusted && keyTapActive && displays == Displays::available;
}

namespace {

// Symbolic links resolved where the path exists, then "." and ".." removed,
// without a trailing separator. A path that cannot be resolved is compared as
// it stands after the lexical clean-up.
std::string canonicalPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) {
        resolved = path;
    }
    std::string text = resolved.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

} // namespace

bool isInstalledInApplications(const std::string& bundlePath, const std::vector<std::string>& applicationFolders)
{
    const std::string bundle = canonicalPath(bundlePath);
    for (const std::string& candidate : applicationFolders) {
        if (candidate.empty()) {
            // "" + "/" would be a prefix of every absolute path.
            continue;
        }
        // The separator keeps a sibling such as /ApplicationsOld from counting
        // (and a candidate that resolves to "/" from matching everything).
        const std::string prefix = canonicalPath(candidate) + '/';
        if (bundle.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace lumeno
