/*
 * Tries two sources in turn and accepts a path only if it starts with a slash, so HOME=tmp falls
 * through to the password database.
 */
#include "platform/shared/UserHome.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace lumeno::platform {

std::string UserHome::directory()
{
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') {
        return variable;
    }
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may answer -1, hence the fallback size; the strings of the entry live in this
    // buffer.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

} // namespace lumeno::platform
