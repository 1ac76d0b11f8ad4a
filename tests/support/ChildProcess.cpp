/*
 * Starts a program with its standard output on a pipe and reads that pipe against a deadline. The
 * constructor merges the environments, spawns the program and keeps only the pipe's read end, so
 * end of file arrives once the other side has no writer left. readLine takes one line at a time
 * and leaves surplus bytes in buffered; waitForExit begins with that surplus, drains the rest and
 * reaps the program. A positive pid marks a child still to be reaped, which is what the destructor
 * acts on.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

extern char** environ;

namespace lumeno::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            merged[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : environment) {
        merged[name] = value;
    }
    std::vector<std::string> environmentText;
    for (const auto& [name, value] : merged) {
        environmentText.push_back(name + "=" + value);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers lead into environmentText's own strings, so that vector must be complete
    // before this loop and must outlive the spawn.
    for (std::string& entry : environmentText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard output does not inherit close-on-exec, so the program keeps that
    // descriptor while both original pipe ends close at its exec.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int result = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    outputFd = pipeFds[0];
    if (result != 0) {
        pid = -1;
    }
}

ChildProcess::~ChildProcess()
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    if (outputFd >= 0) {
        ::close(outputFd);
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::size_t newline = buffered.find('\n');
        if (newline != std::string::npos) {
            // With "ready\nmore" buffered, this returns "ready" and leaves "more" for the next
            // call.
            std::string line = buffered.substr(0, newline);
            buffered.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{outputFd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char chunk[512];
        const ssize_t got = ::read(outputFd, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        buffered.append(chunk, static_cast<std::size_t>(got));
    }
}

int ChildProcess::waitForExit(std::string& output, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    output = std::exchange(buffered, {});
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{outputFd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            // pid stays set here, so the destructor still stops and reaps the program.
            return -1;
        }
        char chunk[4096];
        const ssize_t got = ::read(outputFd, chunk, sizeof chunk);
        if (got <= 0) {
            break; // end of output: the program closed it by exiting
        }
        output.append(chunk, static_cast<std::size_t>(got));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Already reaped, so the destructor must not signal this number, which the system may have
    // given to another process.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace lumeno::testing
