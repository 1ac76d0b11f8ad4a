#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

namespace platform {
class Localization;
}

// Whether Lumeno can do its job, and if not, what is missing. A plain value:
// the coordinator builds a fresh one on each evaluation and hands it on only
// when it differs from the last.
struct SetupState {
    enum class Displays { checking, available, unavailable, serviceUnavailable };

    bool installed = false;
    bool accessibilityTrusted = false;
    bool keyTapActive = false;
    Displays displays = Displays::checking;
    // While no display can be controlled: what the display service found
    // wrong with them, one line each, in its own words. Empty otherwise.
    std::vector<std::string> displayFaults = {};

    // The headline, in English: also the key of its translation.
    std::string_view englishTitle() const;
    // The headline as the user sees it.
    std::string title(const platform::Localization& localization) const;
    bool isReady() const;

    friend bool operator==(const SetupState&, const SetupState&) = default;
};

// Whether the bundle at `bundlePath` lies in one of the application folders
// (the platform names them). Resolves symbolic links and "." / ".." on every
// call, so it touches the file system.
bool isInstalledInApplications(const std::string& bundlePath, const std::vector<std::string>& applicationFolders);

} // namespace lumeno
