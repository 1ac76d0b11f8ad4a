/*
 * Finds the greatest version first and then tests that single candidate against the running and
 * the skipped version, so an older release is never offered in its place.
 */
#include "UpdateChoice.h"

#include <algorithm>

namespace lumeno::platform {

std::optional<AppcastItem> newestUpdate(const std::vector<AppcastItem>& releases, const AppcastVersion& running,
                                        const std::optional<AppcastVersion>& skipped)
{
    const auto newest = std::max_element(releases.begin(), releases.end(),
                                         [](const AppcastItem& left, const AppcastItem& right) {
                                             return left.version < right.version;
                                         });
    // With no releases newest is the end iterator, so that test must come before any read through
    // it.
    if (newest == releases.end() || newest->version <= running || (skipped && newest->version <= *skipped)) {
        return std::nullopt;
    }
    return *newest;
}

} // namespace lumeno::platform
