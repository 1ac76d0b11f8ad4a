/*
 * Stands in for the system workspace with maps and lists in memory. Notifications go out only when
 * post() is called, and run the matching handlers before it returns. Each outward request is first
 * recorded, then reported to onOutwardAction, so an observer finds it already in the list.
 */
#include "platform/sim/SimWorkspace.h"

namespace lumeno::sim {

void SimWorkspace::post(platform::WorkspaceNotification name)
{
    // Collected first: a handler may add or remove observers.
    std::vector<std::uint64_t> tokens;
    for (const auto& [token, observer] : observers) {
        if (observer.name == name) {
            tokens.push_back(token);
        }
    }
    // Each token is looked up again because an earlier handler may have removed it; such an
    // observer is skipped. One added during the round waits for the next post.
    for (std::uint64_t token : tokens) {
        auto found = observers.find(token);
        if (found != observers.end()) {
            // A copy keeps the function alive when the handler removes its own observer.
            auto handler = found->second.handler;
            handler();
        }
    }
}

// A location adds or replaces the entry; no location makes the application unknown again.
void SimWorkspace::setApplication(const std::string& bundleIdentifier, std::optional<std::string> location)
{
    if (location) {
        knownApplications[bundleIdentifier] = *location;
    } else {
        knownApplications.erase(bundleIdentifier);
    }
}

std::size_t SimWorkspace::observerCount(platform::WorkspaceNotification name) const
{
    std::size_t count = 0;
    for (const auto& [token, observer] : observers) {
        count += observer.name == name ? 1 : 0;
    }
    return count;
}

platform::ObserverToken SimWorkspace::addObserver(platform::WorkspaceNotification name,
                                                  std::function<void()> handler)
{
    // Tokens only rise and are not reused, so an old token cannot remove a newer observer.
    const std::uint64_t token = nextToken++;
    observers.emplace(token, Observer{name, std::move(handler)});
    return {token};
}

void SimWorkspace::removeObserver(platform::ObserverToken token)
{
    observers.erase(token.value);
}

bool SimWorkspace::openURL(const std::string& url)
{
    urls.push_back(url);
    // The action carries the answer too, so failed openings are recorded and reported like
    // successful ones.
    onOutwardAction({SimOutwardAction::Kind::openURL, url, openURLSucceeds});
    return openURLSucceeds;
}

std::optional<std::string> SimWorkspace::urlForApplication(const std::string& bundleIdentifier)
{
    auto found = knownApplications.find(bundleIdentifier);
    if (found == knownApplications.end()) {
        return std::nullopt;
    }
    return found->second;
}

void SimWorkspace::openApplication(const std::string& location)
{
    applications.push_back(location);
    onOutwardAction({SimOutwardAction::Kind::openApplication, location});
}

void SimWorkspace::revealInFileManager(const std::string& path)
{
    revealed.push_back(path);
    onOutwardAction({SimOutwardAction::Kind::reveal, path});
}

} // namespace lumeno::sim
