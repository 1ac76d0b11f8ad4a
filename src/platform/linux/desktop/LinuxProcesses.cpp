/*
 * Answers who runs an application by asking a function given at construction, and holds the user's
 * home directory as it was passed in then.
 */
#include "platform/linux/desktop/LinuxProcesses.h"

#include "platform/shared/UserHome.h"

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
    return UserHome::directory();
}

std::vector<ProcessID> LinuxProcesses::runningApplications(const std::string& bundleIdentifier)
{
    // Nothing is cached here: each call asks the function again.
    return runningInstances(bundleIdentifier);
}

ProcessID LinuxProcesses::currentProcessID() const
{
    return static_cast<ProcessID>(::getpid());
}

} // namespace lumeno::platform
