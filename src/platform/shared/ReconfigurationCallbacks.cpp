/*
 * Keeps callback pairs in registration order and calls them from a snapshot, with the mutex
 * released around each call. One thread delivers at a time: its id and nesting depth, guarded by
 * the mutex, make other deliverers and removers wait until its outermost delivery ends.
 */
#include "platform/shared/ReconfigurationCallbacks.h"

#include <algorithm>

namespace lumeno::platform {

bool ReconfigurationCallbacks::isRegistered(const Registration& registration) const
{
    return std::find(registrations.begin(), registrations.end(), registration) != registrations.end();
}

// Call with the mutex held. It is false on the delivering thread itself, so a callback can remove
// or deliver without waiting for itself.
bool ReconfigurationCallbacks::deliveringElsewhere() const
{
    return deliveringThread && *deliveringThread != std::this_thread::get_id();
}

bool ReconfigurationCallbacks::add(DisplayReconfigurationCallback callback, void* userInfo)
{
    std::lock_guard lock(mutex);
    const Registration registration{callback, userInfo};
    if (!callback || isRegistered(registration)) {
        return false;
    }
    registrations.push_back(registration);
    return true;
}

bool ReconfigurationCallbacks::remove(DisplayReconfigurationCallback callback, void* userInfo)
{
    std::unique_lock lock(mutex);
    auto found = std::find(registrations.begin(), registrations.end(), Registration{callback, userInfo});
    if (found == registrations.end()) {
        return false;
    }
    // Erased before the wait, which releases the mutex, so a round in progress already skips the
    // pair.
    registrations.erase(found);
    // The caller is about to free what userInfo points to; a callback still
    // running with it on another thread must have returned first.
    deliveryEnded.wait(lock, [this] { return !deliveringElsewhere(); });
    return true;
}

void ReconfigurationCallbacks::deliver(DisplayID display, bool beginConfiguration)
{
    std::unique_lock lock(mutex);
    deliveryEnded.wait(lock, [this] { return !deliveringElsewhere(); });
    deliveringThread = std::this_thread::get_id();
    ++deliveryDepth;
    // The copy keeps the iteration valid when a callback changes the list; a pair added meanwhile
    // is not part of this round.
    const std::vector<Registration> round = registrations;
    for (const Registration& registration : round) {
        // Without the lock, so that a callback may change the registrations.
        if (isRegistered(registration)) {
            lock.unlock();
            registration.callback(display, beginConfiguration, registration.userInfo);
            lock.lock();
        }
    }
    // A nested delivery only takes the depth from 2 to 1, leaving the outer one in charge.
    if (--deliveryDepth == 0) {
        deliveringThread.reset();
        deliveryEnded.notify_all();
    }
}

std::size_t ReconfigurationCallbacks::size() const
{
    std::lock_guard lock(mutex);
    return registrations.size();
}

} // namespace lumeno::platform
