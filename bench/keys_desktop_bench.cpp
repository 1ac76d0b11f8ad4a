// Starts lumeno on a desktop of its own (Xvfb, a private session bus, a
// fixture laptop with one backlit panel) and reports, from outside:
//
//   key press to written   an XTest press and release of a brightness key
//                          until the panel's backlight file holds the new
//                          value; 200 presses, up and down in turn so the
//                          value always changes; goal median <= 1 ms,
//                          p90 <= 2 ms
//   step to written        `lumeno step up|down`, process start included,
//                          until the file holds the new value; 50 runs;
//                          goal median <= 20 ms
//
// Build the release preset and run build/release/bench/keys_desktop_bench.
//
// Last measured (release, three runs, 2 shared cores at load 6 to 8 from
// other builds): key press median 1.20 / 2.76 / 3.46 ms, p90 6.8 / 10.0 /
// 7.0 ms, so the key goal is not met under that load; step median 13.5 /
// 12.4 / 10.3 ms, p90 24.3 / 23.3 / 16.6 ms.
// On the same machine idle (load below 1), six runs: key press median 0.92 /
// 1.01 / 0.57 / 0.58 / 1.12 / 0.99 ms, p90 2.17 / 1.51 / 1.13 / 0.95 / 1.79 /
// 1.41 ms (both goals met in four of six); step median 5.3 to 5.9 ms.
// With the percent formatter's ICU format kept open between steps (the main
// thread's largest piece of work per step, and on two cores what held up the
// next press's worker), idle, three runs: key press median 0.61 / 0.56 /
// 0.50 ms, p90 1.11 / 0.81 / 0.80 ms; step median 4.3 / 5.3 / 5.4 ms.
#include "ChildProcess.h"
#include "SysfsFixture.h"
#include "TestXClient.h"
#include "XvfbServer.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;
using namespace std::chrono_literals;
using lumeno::testing::ChildProcess;
using lumeno::testing::TestXClient;

constexpr int keyPresses = 200;
constexpr int stepRuns = 50;
constexpr auto changeDeadline = 2s;
constexpr auto readyDeadline = 20s;

// The backlight value, or nothing while the file is missing or caught in the
// middle of a write.
std::optional<int> readValue(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    char text[32];
    const ssize_t length = ::read(fd, text, sizeof text);
    ::close(fd);
    int value = 0;
    if (length <= 0 || std::from_chars(text, text + length, value).ec != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

// Spins on the file (yielding, never sleeping: the wait is what is measured)
// until `done` holds for its value; the moment it did, or nothing.
std::optional<Clock::time_point> pollUntil(const fs::path& file, const std::function<bool(int)>& done,
                                           Clock::duration deadline = changeDeadline)
{
    const Clock::time_point giveUp = Clock::now() + deadline;
    while (Clock::now() < giveUp) {
        const std::optional<int> value = readValue(file);
        if (value && done(*value)) {
            return Clock::now();
        }
        ::sched_yield();
    }
    return std::nullopt;
}

void report(const char* what, std::vector<double> micros, const char* goal)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(micros.size())))] / 1000.0;
    };
    std::printf("%-22s median %.3f ms, p90 %.3f ms, max %.3f ms over %zu (goal %s)\n", what, at(0.5), at(0.9),
                micros.back() / 1000.0, micros.size(), goal);
}

} // namespace

int main()
{
    lumeno::testing::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "keys_desktop_bench: Xvfb did not start\n");
        return 1;
    }
    lumeno::testing::SysfsFixture sysfs;
    const lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    const fs::path brightness = laptop.backlight / "brightness";

    const fs::path home = sysfs.root() / "home";
    fs::create_directories(home / "config");
    fs::permissions(home, fs::perms::owner_all);

    ChildProcess busDaemon({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
    const std::string sessionBus = busDaemon.readLine(5s).value_or("");
    if (sessionBus.empty()) {
        std::fprintf(stderr, "keys_desktop_bench: dbus-daemon did not start\n");
        return 1;
    }

    // No system bus: the fixture's backlight is written directly, as the
    // process tests do.
    const std::map<std::string, std::string> environment = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_RUNTIME_DIR", home.string()},
        {"DBUS_SESSION_BUS_ADDRESS", sessionBus},
        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string()},
        {"DISPLAY", server.displayName()},
        {"XDG_SESSION_TYPE", "x11"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"LUMENO_SYSFS_ROOT", sysfs.root().string()},
    };

    TestXClient user(server.displayName());
    const std::optional<std::uint8_t> upKey = user.keyCodeOf(lumeno::testing::keysym::monBrightnessUp);
    const std::optional<std::uint8_t> downKey = user.keyCodeOf(lumeno::testing::keysym::monBrightnessDown);
    if (!user.connected() || !upKey || !downKey) {
        std::fprintf(stderr, "keys_desktop_bench: no brightness keys on the X server\n");
        return 1;
    }

    ChildProcess lumeno({LUMENO_EXECUTABLE}, environment);
    const Clock::time_point readyBy = Clock::now() + readyDeadline;

    // Ready is when a press steps the panel: its grab is in place and the
    // launch found the panel controllable. (Probing the grab by grabbing
    // ourselves could take the key from under lumeno's own grab.) Then take
    // the two values the presses alternate between.
    const auto stepByKey = [&](std::uint8_t key) {
        user.press(key);
        user.release(key);
    };
    const int atLaunch = readValue(brightness).value_or(-1);
    std::optional<Clock::time_point> landed;
    while (!landed && Clock::now() < readyBy) {
        stepByKey(*downKey);
        landed = pollUntil(brightness, [&](int value) { return value != atLaunch; }, 500ms);
    }
    const std::optional<int> low = readValue(brightness);
    stepByKey(*upKey);
    landed = landed ? pollUntil(brightness, [&](int value) { return value != low; }) : std::nullopt;
    const std::optional<int> high = readValue(brightness);
    if (!landed || !low || !high || !user.keyIsGrabbedElsewhere(*upKey, 0)) {
        std::fprintf(stderr, "keys_desktop_bench: the brightness keys never stepped the panel\n");
        return 1;
    }

    // Each measurement ends at the value its direction leads to.
    const auto measure = [&](int run, const std::function<void(bool up)>& step) -> std::optional<double> {
        const bool up = run % 2 == 1;
        const int target = up ? *high : *low;
        const Clock::time_point start = Clock::now();
        step(up);
        const std::optional<Clock::time_point> written =
            pollUntil(brightness, [&](int value) { return value == target; });
        if (!written) {
            std::fprintf(stderr, "keys_desktop_bench: run %d never wrote %d\n", run, target);
            return std::nullopt;
        }
        return Micros(*written - start).count();
    };

    std::vector<double> keyMicros;
    for (int run = 0; run < keyPresses; ++run) {
        const std::optional<double> micros = measure(run, [&](bool up) { stepByKey(up ? *upKey : *downKey); });
        if (!micros) {
            return 1;
        }
        keyMicros.push_back(*micros);
    }

    std::vector<double> stepMicros;
    for (int run = 0; run < stepRuns; ++run) {
        std::unique_ptr<ChildProcess> command;
        const std::optional<double> micros = measure(run, [&](bool up) {
            command = std::make_unique<ChildProcess>(
                std::vector<std::string>{LUMENO_EXECUTABLE, "step", up ? "up" : "down"}, environment);
        });
        std::string output;
        const int status = command->waitForExit(output, 5s);
        if (!micros || status != 0) {
            std::fprintf(stderr, "keys_desktop_bench: `lumeno step` run %d failed (status %d)\n", run, status);
            return 1;
        }
        stepMicros.push_back(*micros);
    }

    report("key press to written:", keyMicros, "median <= 1 ms, p90 <= 2 ms");
    report("step to written:", stepMicros, "median <= 20 ms");
    return 0;
}
