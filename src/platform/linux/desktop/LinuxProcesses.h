#pragma once

#include "platform/Processes.h"

#include <functional>

namespace lumeno::platform {

class LinuxProcesses final : public Processes {
public:
    // `runningInstances` answers who runs an application identifier (the
    // session bus knows; see SingleInstance). `homeDirectory` is the user's
    // home (see userHomeDirectory()).
    LinuxProcesses(std::function<std::vector<ProcessID>(const std::string&)> runningInstances,
                   std::string homeDirectory);

    // $HOME when it names an absolute path, as every desktop program reads
    // it; otherwise the home directory of the user's passwd entry; empty when
    // neither says.
    static std::string userHomeDirectory();

    std::vector<ProcessID> runningApplications(const std::string& bundleIdentifier) override;
    ProcessID currentProcessID() const override;
    std::string homeDirectory() const override { return home; }

private:
    std::function<std::vector<ProcessID>(const std::string&)> runningInstances;
    std::string home;
};

} // namespace lumeno::platform
