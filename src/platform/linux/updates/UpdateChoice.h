#pragma once

#include "AppcastItem.h"

#include <optional>
#include <vector>

namespace lumeno::platform {

// The release to offer: the newest one newer than the running version, in
// whatever order the feed lists them. Nothing when that release is the one
// the person skipped (or older than it): a skip holds until something newer
// than the skipped version comes out.
std::optional<AppcastItem> newestUpdate(const std::vector<AppcastItem>& releases, const AppcastVersion& running,
                                        const std::optional<AppcastVersion>& skipped);

} // namespace lumeno::platform
