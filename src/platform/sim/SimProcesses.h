/*
 * Answers process queries from values a test has set; nothing here asks the real system.
 */
#pragma once

#include "platform/Processes.h"

#include <map>
#include <string>

namespace lumeno::sim {

class SimProcesses final : public platform::Processes {
public:
    void setCurrentProcessID(platform::ProcessID value) { current = value; }
    void setHomeDirectory(std::string value) { home = std::move(value); }
    // Replaces the list of running applications with this identifier.
    void setRunning(const std::string& bundleIdentifier, std::vector<platform::ProcessID> ids)
    {
        // An identifier set to an empty list reads the same as one never set.
        running[bundleIdentifier] = std::move(ids);
    }

    std::vector<platform::ProcessID> runningApplications(const std::string& bundleIdentifier) override
    {
        // Uses find, not operator[], so that asking about an unknown identifier adds no entry to
        // the map.
        auto found = running.find(bundleIdentifier);
        return found == running.end() ? std::vector<platform::ProcessID>{} : found->second;
    }
    platform::ProcessID currentProcessID() const override { return current; }
    std::string homeDirectory() const override { return home; }

private:
    platform::ProcessID current = 4242;
    std::string home = "/home/user";
    std::map<std::string, std::vector<platform::ProcessID>> running;
};

} // namespace lumeno::sim
