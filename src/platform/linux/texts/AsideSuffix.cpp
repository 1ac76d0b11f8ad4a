/*
 * Formats the current local time to the second, so two calls within one second return the same
 * suffix.
 */
#include "platform/linux/texts/AsideSuffix.h"

#include <ctime>

namespace lumeno::platform {

std::string asideSuffix()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("broken-") + stamp;
}

} // namespace lumeno::platform
