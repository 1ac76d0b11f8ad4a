#pragma once

#include <mutex>
#include <thread>
#include <vector>

namespace lumeno::platform {

// Worker threads whose queue was destroyed by one of their own tasks. Such a
// queue cannot join its worker, which is still running that task and has the
// queue's remaining tasks to finish; it hands the worker over instead, and
// the owner of this (the dispatch that made the queues) joins it, so that
// every worker has ended before the platform goes.
class OrphanedWorkers {
public:
    OrphanedWorkers() = default;
    ~OrphanedWorkers();
    OrphanedWorkers(const OrphanedWorkers&) = delete;
    OrphanedWorkers& operator=(const OrphanedWorkers&) = delete;

    void adopt(std::thread worker);
    // Waits until every adopted worker has ended. A worker that calls this
    // (its task let go of the last owner) cannot wait for itself: it is left
    // to end on its own, right after.
    void joinAll();

private:
    std::mutex mutex;
    std::vector<std::thread> workers;
};

} // namespace lumeno::platform
