#pragma once

#include "platform/Displays.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lumeno::platform {

// The registered display-reconfiguration callbacks of one Displays
// implementation, and their delivery. Both platforms keep their callbacks
// here, so that they keep the same promises: a pair is registered once, and
// a pair that has been removed is never called again.
class ReconfigurationCallbacks {
public:
    // False for a null callback or a pair that is registered already.
    bool add(DisplayReconfigurationCallback callback, void* userInfo);
    // False when the pair is not registered. When it returns, the pair is not
    // called again: a delivery running on another thread is waited out, and
    // one running on this thread (a callback removing itself or another)
    // skips it for the rest of its round.
    bool remove(DisplayReconfigurationCallback callback, void* userInfo);
    // Calls every registered pair once. Deliveries from several threads take
    // turns; a callback may register, remove and deliver again.
    void deliver(DisplayID display, bool beginConfiguration);

    std::size_t size() const;

private:
    struct Registration {
        DisplayReconfigurationCallback callback;
        void* userInfo;
        friend bool operator==(const Registration&, const Registration&) = default;
    };

    bool isRegistered(const Registration& registration) const;
    bool deliveringElsewhere() const;

    mutable std::mutex mutex;
    std::condition_variable deliveryEnded;
    std::vector<Registration> registrations;
    std::optional<std::thread::id> deliveringThread;
    int deliveryDepth = 0; // a callback may deliver again on the same thread
};

} // namespace lumeno::platform
