// Starts lumeno headless (Qt's offscreen platform, private session and
// system buses, a fixture laptop with one backlit panel, an installed copy
// under a private home with setup already seen) and reports, from outside:
//
//   launch to ready   from exec until its threads settle (no context switch
//                     for the quiet window); goal <= 300 ms
//   resident memory   VmRSS once ready; goal <= 40 MiB
//   idle wake-ups     context switches of all its threads over 10 s while
//                     idle, setup ready, no window; goal 0
//
// Build the release preset and run build/release/bench/desktop_bench.
#include "ChildProcess.h"
#include "SysfsFixture.h"

#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto quietWindow = 500ms;
constexpr auto sampleEvery = 2ms;
constexpr auto idleSpan = 10s;
constexpr auto giveUpAfter = 20s;

std::string field(const fs::path& statusFile, const std::string& name)
{
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream value(line.substr(name.size() + 1));
            std::string first;
            value >> first;
            return first;
        }
    }
    return {};
}

// Context switches per thread (voluntary + involuntary): each one is the
// thread waking up or being preempted.
std::map<std::string, long> switchesPerThread(pid_t pid)
{
    std::map<std::string, long> counts;
    std::error_code error;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
        const fs::path status = task.path() / "status";
        const std::string voluntary = field(status, "voluntary_ctxt_switches");
        const std::string involuntary = field(status, "nonvoluntary_ctxt_switches");
        if (voluntary.empty() || involuntary.empty()) {
            continue;
        }
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        counts[task.path().filename().string() + " " + name] = std::stol(voluntary) + std::stol(involuntary);
    }
    return counts;
}

long total(const std::map<std::string, long>& counts)
{
    long sum = 0;
    for (const auto& [thread, count] : counts) {
        sum += count;
    }
    return sum;
}

bool alive(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// A dbus-daemon of the benchmark's own; its address, or empty.
std::string startBus(std::unique_ptr<lumeno::testing::ChildProcess>& daemon)
{
    daemon = std::make_unique<lumeno::testing::ChildProcess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
    return daemon->readLine(5s).value_or("");
}

} // namespace

int main()
{
    lumeno::testing::SysfsFixture sysfs;
    const lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);

    // An installed Lumeno in a private home, setup already seen.
    const fs::path home = sysfs.root() / "home";
    const fs::path bin = home / ".local" / "bin";
    fs::create_directories(bin);
    fs::create_directories(home / ".local" / "share");
    fs::copy_file(LUMENO_EXECUTABLE, bin / "lumeno");
    fs::create_directory_symlink(LUMENO_STAGE_DATADIR, home / ".local" / "share" / "lumeno");
    // lumeno loads the display library from ../lib/lumeno beside its binary.
    fs::create_directories(home / ".local" / "lib");
    fs::create_directory_symlink(LUMENO_DISPLAYSERVICES_DIR, home / ".local" / "lib" / "lumeno");
    fs::create_directories(home / ".config" / "org.lumeno.Lumeno");
    std::ofstream(home / ".config" / "org.lumeno.Lumeno" / "defaults.conf") << "[Defaults]\nhasSeenSetup=true\n";
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);

    std::unique_ptr<lumeno::testing::ChildProcess> sessionDaemon;
    std::unique_ptr<lumeno::testing::ChildProcess> systemDaemon;
    const std::string sessionBus = startBus(sessionDaemon);
    const std::string systemBus = startBus(systemDaemon);
    if (sessionBus.empty() || systemBus.empty()) {
        std::fprintf(stderr, "desktop_bench: dbus-daemon did not start\n");
        return 1;
    }

    std::vector<std::string> environment = {
        "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
        "DBUS_SESSION_BUS_ADDRESS=" + sessionBus,
        "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus,
        "LUMENO_SYSFS_ROOT=" + sysfs.root().string(),
        "QT_QPA_PLATFORM=offscreen",
        "LANG=C.UTF-8",
        "PATH=/usr/bin:/bin",
    };
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    const std::string program = (bin / "lumeno").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};

    // Its log lines go to the journal or stderr; keep them out of the figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (home / "lumeno.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const Clock::time_point launched = Clock::now();
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "desktop_bench: cannot start %s\n", program.c_str());
        return 1;
    }

    // Ready: the last change of its context switches before a quiet window.
    long last = -1;
    Clock::time_point lastChange = launched;
    while (alive(pid)) {
        const Clock::time_point now = Clock::now();
        const long current = total(switchesPerThread(pid));
        if (current != last) {
            last = current;
            lastChange = now;
        } else if (now - lastChange >= quietWindow) {
            break;
        }
        if (now - launched > giveUpAfter) {
            std::fprintf(stderr, "desktop_bench: lumeno never settled\n");
            break;
        }
        std::this_thread::sleep_for(sampleEvery);
    }
    if (!alive(pid)) {
        std::fprintf(stderr, "desktop_bench: lumeno ended early; see %s\n", (home / "lumeno.log").c_str());
        return 1;
    }
    const auto readyAfter = std::chrono::duration_cast<std::chrono::milliseconds>(lastChange - launched);
    const std::string rssKiB = field(fs::path("/proc") / std::to_string(pid) / "status", "VmRSS");

    const auto before = switchesPerThread(pid);
    std::this_thread::sleep_for(idleSpan);
    const auto after = switchesPerThread(pid);

    std::printf("launch to ready:  %lld ms (goal <= 300 ms)\n", static_cast<long long>(readyAfter.count()));
    std::printf("resident memory:  %.1f MiB (goal <= 40 MiB)\n", std::stod(rssKiB.empty() ? "0" : rssKiB) / 1024.0);
    std::printf("idle wake-ups:    %ld in %lld s over %zu threads (goal 0)\n", total(after) - total(before),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(idleSpan).count()),
                after.size());
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        const long woke = count - (earlier == before.end() ? 0 : earlier->second);
        if (woke != 0) {
            std::printf("  thread %s: %ld\n", thread.c_str(), woke);
        }
    }

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return 0;
}
