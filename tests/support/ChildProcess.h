#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumeno::testing {

// A program the test started, with its standard output on a pipe. Stopped
// (SIGTERM) and reaped when destroyed.
class ChildProcess {
public:
    // `environment` adds to (or replaces in) the test's own environment.
    ChildProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    // One line of its output, waiting for it up to `timeout`.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Everything it writes until it exits, and its exit status (-1 when it
    // did not exit normally within `timeout`).
    int waitForExit(std::string& output, std::chrono::milliseconds timeout);

private:
    pid_t pid = -1;
    int outputFd = -1;
    std::string buffered;
};

} // namespace lumeno::testing
