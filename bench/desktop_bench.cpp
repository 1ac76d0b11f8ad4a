// Starts lumeno headless (Qt's offscreen platform, an X server of its own,
// private session and system buses, a fixture laptop with one backlit
// panel, an installed copy under a private home with setup already seen) and
// reports, from outside:
//
//   launch to ready   from exec until its threads settle (no context switch
//                     for the quiet window); goal <= 300 ms
//   resident memory   VmRSS once ready; goal <= 40 MiB
//   idle wake-ups     context switches of all its threads over 10 s while
//                     idle, the keys grabbed, no window; goal 0
//   keys held by another program
//                     a second launch while another X client holds a
//                     brightness key, reaching the server through a counting
//                     proxy: wake-ups and X requests per minute while idle
//
// Build the release preset and run build/release/bench/desktop_bench.
//
// Last measured (release, three runs, 2 shared cores at load 6 to 8):
// launch to ready 55 / 189 / 93 ms; 29.7 MiB; idle wake-ups 0 / 0 / 0 in
// 10 s with the keys grabbed; keys held by another program 66 / 66 / 84
// wake-ups and 30 / 30 / 30 X requests per minute (one per timer tick), no
// new X connections.
#include "ChildProcess.h"
#include "SysfsFixture.h"
#include "TestXClient.h"
#include "XConnectionCounter.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// Runs the Qt loop (which serves the counting proxy) for `span`.
void runLoopFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Launched {
    pid_t pid = -1;
    std::chrono::milliseconds readyAfter{};
    std::string rssKiB;
};

// Starts the installed copy and waits until its threads settle: the last
// change of its context switches before a quiet window. The Qt loop runs
// meanwhile, for a proxy between it and the X server.
std::optional<Launched> launch(const std::string& program, std::vector<std::string> environment,
                               const fs::path& log)
{
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};

    // Its log lines go to the journal or stderr; keep them out of the figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Launched launched;
    const Clock::time_point started = Clock::now();
    const int spawned = ::posix_spawn(&launched.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "desktop_bench: cannot start %s\n", program.c_str());
        return std::nullopt;
    }
    long last = -1;
    Clock::time_point lastChange = started;
    while (alive(launched.pid)) {
        const Clock::time_point now = Clock::now();
        const long current = total(switchesPerThread(launched.pid));
        if (current != last) {
            last = current;
            lastChange = now;
        } else if (now - lastChange >= quietWindow) {
            break;
        }
        if (now - started > giveUpAfter) {
            std::fprintf(stderr, "desktop_bench: lumeno never settled\n");
            break;
        }
        runLoopFor(std::chrono::duration_cast<std::chrono::milliseconds>(sampleEvery));
    }
    if (!alive(launched.pid)) {
        std::fprintf(stderr, "desktop_bench: lumeno ended early; see %s\n", log.c_str());
        return std::nullopt;
    }
    launched.readyAfter = std::chrono::duration_cast<std::chrono::milliseconds>(lastChange - started);
    launched.rssKiB = field(fs::path("/proc") / std::to_string(launched.pid) / "status", "VmRSS");
    return launched;
}

void end(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A dbus-daemon of the benchmark's own; its address, or empty.
std::string startBus(std::unique_ptr<lumeno::testing::ChildProcess>& daemon)
{
    daemon = std::make_unique<lumeno::testing::ChildProcess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
    return daemon->readLine(5s).value_or("");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    lumeno::testing::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "desktop_bench: Xvfb did not start\n");
        return 1;
    }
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

    const auto environmentFor = [&](const std::string& display) {
        return std::vector<std::string>{
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "DBUS_SESSION_BUS_ADDRESS=" + sessionBus,
            "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus,
            "LUMENO_SYSFS_ROOT=" + sysfs.root().string(),
            "QT_QPA_PLATFORM=offscreen",
            "DISPLAY=" + display,
            "XDG_SESSION_TYPE=x11",
            "LANG=C.UTF-8",
            "PATH=/usr/bin:/bin",
        };
    };
    const std::string program = (bin / "lumeno").string();
    lumeno::testing::TestXClient desktop(server.displayName(), lumeno::testing::TestXClient::Focus::leave);
    const std::optional<std::uint8_t> upKey = desktop.keyCodeOf(lumeno::testing::keysym::monBrightnessUp);
    if (!desktop.connected() || !upKey) {
        std::fprintf(stderr, "desktop_bench: no brightness keys on the X server\n");
        return 1;
    }

    // The ready state: the keys grabbed, nothing pending.
    const std::optional<Launched> ready = launch(program, environmentFor(server.displayName()), home / "lumeno.log");
    if (!ready) {
        return 1;
    }
    if (!desktop.keyIsGrabbedElsewhere(*upKey, 0)) {
        std::fprintf(stderr, "desktop_bench: lumeno did not grab the brightness keys; see %s\n",
                     (home / "lumeno.log").c_str());
        end(ready->pid);
        return 1;
    }
    const auto before = switchesPerThread(ready->pid);
    std::this_thread::sleep_for(idleSpan);
    const auto after = switchesPerThread(ready->pid);
    end(ready->pid);

    // Another program holds a brightness key; lumeno watches for it to come
    // free through the proxy, which counts what it asks the server.
    if (!desktop.grabKey(*upKey, 0)) {
        std::fprintf(stderr, "desktop_bench: the up key stayed grabbed after lumeno ended\n");
        return 1;
    }
    lumeno::testing::XConnectionCounter counter(server.displayName());
    if (!counter.listening()) {
        std::fprintf(stderr, "desktop_bench: the counting proxy did not start\n");
        return 1;
    }
    const std::optional<Launched> held = launch(program, environmentFor(counter.displayName()), home / "held.log");
    if (!held) {
        return 1;
    }
    const auto heldBefore = switchesPerThread(held->pid);
    const std::size_t requestsBefore = counter.requests();
    const std::size_t connectionsBefore = counter.connections();
    runLoopFor(std::chrono::duration_cast<std::chrono::milliseconds>(idleSpan));
    const long heldWakeUps = total(switchesPerThread(held->pid)) - total(heldBefore);
    const std::size_t heldRequests = counter.requests() - requestsBefore;
    const std::size_t heldConnections = counter.connections() - connectionsBefore;
    end(held->pid);

    const double perMinute = 60.0 / std::chrono::duration<double>(idleSpan).count();
    std::printf("launch to ready:  %lld ms (goal <= 300 ms)\n", static_cast<long long>(ready->readyAfter.count()));
    std::printf("resident memory:  %.1f MiB (goal <= 40 MiB)\n",
                std::stod(ready->rssKiB.empty() ? "0" : ready->rssKiB) / 1024.0);
    std::printf("idle wake-ups:    %ld in %lld s over %zu threads, keys grabbed (goal 0)\n", total(after) - total(before),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(idleSpan).count()),
                after.size());
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        const long woke = count - (earlier == before.end() ? 0 : earlier->second);
        if (woke != 0) {
            std::printf("  thread %s: %ld\n", thread.c_str(), woke);
        }
    }
    std::printf("keys held by another program: %.0f wake-ups, %.0f X requests, %zu new X connections per minute\n",
                static_cast<double>(heldWakeUps) * perMinute, static_cast<double>(heldRequests) * perMinute,
                static_cast<std::size_t>(static_cast<double>(heldConnections) * perMinute));
    return 0;
}
