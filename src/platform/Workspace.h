#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumeno::platform {

enum class WorkspaceNotification {
    didWake,
    screensDidWake,
    sessionDidBecomeActive,
    willSleep,
};

// Identifies one observer registration; remove it with the same token.
struct ObserverToken {
    std::uint64_t value = 0;
    friend bool operator==(const ObserverToken&, const ObserverToken&) = default;
};

// The desktop around the application: power and session notifications,
// opening addresses and applications, revealing files.
class Workspace {
public:
    virtual ~Workspace() = default;

    // `handler` is called on the main thread for every delivery.
    virtual ObserverToken addObserver(WorkspaceNotification name, std::function<void()> handler) = 0;
    virtual void removeObserver(ObserverToken token) = 0;

    // Opens an address with its default handler; false when that failed.
    virtual bool openURL(const std::string& url) = 0;
    // Location of an installed application, or absent when none is known.
    virtual std::optional<std::string> urlForApplication(const std::string& bundleIdentifier) = 0;
    virtual void openApplication(const std::string& location) = 0;
    // Shows the file manager with `path` selected.
    virtual void revealInFileManager(const std::string& path) = 0;
};

} // namespace lumeno::platform
