#pragma once

#include <functional>
#include <optional>
#include <string>

namespace lumeno::sim {

// Something the program asked of the world outside it: open an address or an
// application, reveal a file, open a settings pane, prompt for permission,
// bring itself forward, quit, look for an update. Each facility that carries
// out such a request reports it through its `onOutwardAction`, so that one
// observer can see them all in the order they happened.
struct SimOutwardAction {
    enum class Kind {
        openURL,
        openApplication,
        reveal,
        openLoginItemsSettings,
        accessibilityPrompt,
        activate,
        activateIgnoringOtherApps,
        terminate,
        checkForUpdates,
    };

    Kind kind = Kind::openURL;
    // The address, application location or file path, where the kind has one.
    std::string subject = {};
    // Whether the world could carry it out, where the program hears the answer.
    std::optional<bool> succeeded = std::nullopt;
};

using SimOutwardActionObserver = std::function<void(const SimOutwardAction&)>;

} // namespace lumeno::sim
