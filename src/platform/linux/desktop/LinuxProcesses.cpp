#include "platform/linux/desktop/LinuxProcesses.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace lumeno::platform {

LinuxProcesses::LinuxProcesses(std::function<std::vector<ProcessID>(const std::string&)> runningInstances,
                               std::string homeDirectory)
    : runningInstances(std::move(runningInstances)), home(std::move(homeDirectory))
{
}

std::string LinuxProcesses::userHomeDirectory()
{
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') {
        return variable;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

std::vector<ProcessID> LinuxProcesses::runningApplications(const std::string& bundleIdentifier)
{
    return runningInstances(bundleIdentifier);
}

ProcessID LinuxProcesses::currentProcessID() const
{
    return static_cast<ProcessID>(::getpid());
}

} // namespace lumeno::platform
