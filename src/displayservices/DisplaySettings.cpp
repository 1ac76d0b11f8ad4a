#include "displayservices/DisplaySettings.h"

#include <ddcutil_macros.h>

#include <cstdlib>

namespace lumeno::displayservices {

DisplaySettings DisplaySettings::fromEnvironment()
{
    // libddcutil 1.x is soname 4, 2.x soname 5; the API used here is in both.
    constexpr const char* defaultDdcLibrary = DDCUTIL_VMAJOR >= 2 ? "libddcutil.so.5" : "libddcutil.so.4";
    constexpr const char* defaultSysfsRoot = "/sys";
    // secure_getenv: a privileged (setuid) process never takes these from
    // its caller, as the library path decides which code gets loaded.
    auto setting = [](const char* name, const char* fallback) {
        const char* value = ::secure_getenv(name);
        return std::string(value && *value ? value : fallback);
    };
    return DisplaySettings{setting("LUMENO_SYSFS_ROOT", defaultSysfsRoot),
                           setting("LUMENO_DDC_LIBRARY", defaultDdcLibrary)};
}

} // namespace lumeno::displayservices
