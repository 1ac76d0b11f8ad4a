/*
 * Collects threads under a lock and joins them outside it, in the destructor at the latest.
 */
#include "platform/shared/OrphanedWorkers.h"

namespace lumeno::platform {

OrphanedWorkers::~OrphanedWorkers()
{
    joinAll();
}

void OrphanedWorkers::adopt(std::thread worker)
{
    std::lock_guard lock(mutex);
    workers.push_back(std::move(worker));
}

void OrphanedWorkers::joinAll()
{
    // Joining from a swapped-out list leaves the mutex free, so a worker still finishing can call
    // adopt without deadlock.
    std::vector<std::thread> ending;
    {
        std::lock_guard lock(mutex);
        ending.swap(workers);
    }
    for (std::thread& worker : ending) {
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();
        } else {
            worker.join();
        }
    }
}

} // namespace lumeno::platform
