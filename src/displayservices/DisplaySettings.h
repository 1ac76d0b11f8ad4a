#pragma once

#include <filesystem>
#include <string>

namespace lumeno::displayservices {

// Where displays are looked for. Both are read from the environment once,
// when the library is loaded, so that tests can run the real code on a
// fixture tree and a stand-in DDC library:
//   LUMENO_SYSFS_ROOT   the sysfs tree (default /sys)
//   LUMENO_DDC_LIBRARY  libddcutil's path or file name (default: the soname
//                       of the libddcutil Lumeno was built against)
struct DisplaySettings {
    std::filesystem::path sysfsRoot;
    std::string ddcLibrary;

    static DisplaySettings fromEnvironment();
};

} // namespace lumeno::displayservices
