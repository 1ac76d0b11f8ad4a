/*
 * Keeps handlers under increasing tokens and calls those registered for a notification.
 */
#include "platform/linux/session/WorkspaceObservers.h"

#include <vector>

namespace lumeno::platform {

ObserverToken WorkspaceObservers::add(WorkspaceNotification name, std::function<void()> handler)
{
    // Counted up and not reused, so an old token cannot remove a newer observer.
    const std::uint64_t token = nextToken++;
    observers.emplace(token, Observer{name, std::move(handler)});
    return ObserverToken{token};
}

void WorkspaceObservers::remove(ObserverToken token)
{
    observers.erase(token.value);
}

void WorkspaceObservers::post(WorkspaceNotification name)
{
    // Tokens are gathered first because a handler may change the map and invalidate an iterator
    // into it; an observer added during delivery waits for the next post().
    std::vector<std::uint64_t> due;
    for (const auto& [token, observer] : observers) {
        if (observer.name == name) {
            due.push_back(token);
        }
    }
    for (std::uint64_t token : due) {
        auto found = observers.find(token);
        if (found == observers.end()) {
            continue;
        }
        // A copy, so that a handler removing itself does not destroy the
        // function that is running.
        std::function<void()> handler = found->second.handler;
        handler();
    }
}

} // namespace lumeno::platform
