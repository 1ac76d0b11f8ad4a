#pragma once

#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <map>

namespace lumeno::platform {

// Who listens to which workspace notification. Lives on the main thread and
// is only touched there, so a handler may add or remove observers (itself
// included) while a notification is being delivered.
class WorkspaceObservers {
public:
    ObserverToken add(WorkspaceNotification name, std::function<void()> handler);
    void remove(ObserverToken token);
    // Calls the observers of `name` in registration order; one removed by an
    // earlier handler of the same delivery is not called.
    void post(WorkspaceNotification name);

private:
    struct Observer {
        WorkspaceNotification name;
        std::function<void()> handler;
    };

    std::map<std::uint64_t, Observer> observers; // ordered by token: registration order
    std::uint64_t nextToken = 1;
};

} // namespace lumeno::platform
