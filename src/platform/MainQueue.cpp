/*
 * Checks the calling thread against the queue and, on a mismatch, names `where` on stderr before
 * aborting.
 */
#include "platform/MainQueue.h"

#include <cstdio>
#include <cstdlib>

namespace lumeno::platform {

void requireMainThread(const MainQueue& queue, const char* where)
{
    if (!queue.isMainThread()) {
        std::fprintf(stderr, "lumeno: %s must run on the main thread\n", where);
        std::abort();
    }
}

} // namespace lumeno::platform
