// The display-services library on the key path, loaded as the program
// loads it. Fixture sysfs trees and the stand-in libddcutil stand in for
// the hardware.

#include "brightness/DisplayServices.h"
#include "displayservices/ConnectorScanner.h"
#include "platform/shared/PosixDynamicLibraries.h"

#include "FakeDdcutilControl.h"
#include "SysfsFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using lumeno::testing::SysfsFixture;

// sysfs lives in memory; a fixture on a journalling disk would measure the
// disk (a truncating write there costs more than the whole step).
std::filesystem::path memoryBackedFolder()
{
    std::error_code ignored;
    return std::filesystem::is_directory("/dev/shm", ignored) ? std::filesystem::path("/dev/shm")
                                                               : std::filesystem::temp_directory_path();
}

// The library reads LUMENO_SYSFS_ROOT once, when it is first loaded, and
// stays loaded for the rest of the process (it is never unmapped). So every
// benchmark, and every repetition of one, shares one fixture tree: a laptop
// panel and two external monitors on a second graphics card, made on first
// use and kept until the process ends.
struct Machine {
    static constexpr int writeDurationUs = 50'000;

    Machine() : sysfs(memoryBackedFolder())
    {
        lumeno::testing::makeLaptop(sysfs);
        desktop = lumeno::testing::makeDesktop(sysfs, 1);
        fake_ddc_reset();
        fake_ddc_add_monitor(5, desktop.leftEdid.data(), 0, 100);
        fake_ddc_add_monitor(6, desktop.rightEdid.data(), 0, 100);
        fake_ddc_set_write_duration_us(5, writeDurationUs);
        fake_ddc_set_write_duration_us(6, writeDurationUs);
        ::setenv("LUMENO_SYSFS_ROOT", sysfs.root().c_str(), 1);
        ::setenv("LUMENO_DDC_LIBRARY", LUMENO_FAKE_DDCUTIL, 1);
        service = lumeno::DisplayServices::create(libraries, LUMENO_DISPLAYSERVICES_LIBRARY);
    }

    SysfsFixture sysfs;
    lumeno::testing::Desktop desktop;
    lumeno::platform::PosixDynamicLibraries libraries;
    std::shared_ptr<lumeno::DisplayServices> service;
};

Machine& machine()
{
    static Machine shared;
    return shared;
}

// One brightness key press on a laptop: read the panel, write the next step.
// Target: 50 µs.
void BM_BacklightStep(benchmark::State& state)
{
    const std::shared_ptr<lumeno::DisplayServices>& service = machine().service;
    if (!service || !service->brightness(95)) {
        state.SkipWithError("the library cannot read the fixture panel");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->brightness(95));
        benchmark::DoNotOptimize(service->setBrightness(95, static_cast<float>(step++ % 16) / 16.0f));
    }
}
BENCHMARK(BM_BacklightStep);

// A brightness key held for one second with two external monitors whose
// writes take 50 ms: 30 steps, each reading and writing both monitors as the
// program does. Targets: every call returns within 100 µs, each monitor
// ends at the last value, and receives at most 22 writes.
void BM_HeldKeyTwoMonitors(benchmark::State& state)
{
    constexpr int steps = 30;
    constexpr auto heldFor = std::chrono::seconds(1);
    constexpr int patienceMs = 10'000;

    const std::shared_ptr<lumeno::DisplayServices>& service = machine().service;
    lumeno::displayservices::SysfsRoot root(machine().sysfs.root());
    auto connectors = lumeno::displayservices::ConnectorScanner(root).activeConnectors();
    std::vector<lumeno::platform::DisplayID> monitors;
    for (const auto& connector : connectors.value_or(std::vector<lumeno::displayservices::DrmConnector>{})) {
        if (connector.kind != lumeno::displayservices::ConnectorKind::internal) {
            monitors.push_back(connector.id);
        }
    }
    if (!service || monitors.size() != 2) {
        state.SkipWithError("the fixture desktop did not load");
        return;
    }
    const auto ready = Clock::now() + std::chrono::milliseconds(patienceMs);
    while (!(service->brightness(monitors[0]) && service->brightness(monitors[1])) && Clock::now() < ready) {
        std::this_thread::yield(); // detection and the first probe run on the monitors' own threads
    }

    Clock::duration slowestCall{};
    int mostWrites = 0;
    bool endedAtLastValue = true;
    int round = 0;
    for (auto _ : state) {
        const int writesBefore[] = {fake_ddc_write_count(5), fake_ddc_write_count(6)};
        const auto start = Clock::now();
        float value = 0.0f;
        for (int step = 0; step < steps; ++step) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(heldFor) * step / steps);
            // Alternate the direction from round to round, so every round moves.
            value = round % 2 == 0 ? static_cast<float>(step + 1) / steps : 1.0f - static_cast<float>(step + 1) / steps;
            for (lumeno::platform::DisplayID id : monitors) {
                auto before = Clock::now();
                benchmark::DoNotOptimize(service->brightness(id));
                slowestCall = std::max(slowestCall, Clock::now() - before);
                before = Clock::now();
                benchmark::DoNotOptimize(service->setBrightness(id, value));
                slowestCall = std::max(slowestCall, Clock::now() - before);
            }
        }
        const int lastRaw = static_cast<int>(value * 100.0f + 0.5f);
        for (int bus : {5, 6}) {
            endedAtLastValue = endedAtLastValue && fake_ddc_wait_for_value(bus, lastRaw, patienceMs);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        mostWrites = std::max({mostWrites, fake_ddc_write_count(5) - writesBefore[0],
                               fake_ddc_write_count(6) - writesBefore[1]});
        ++round;
    }
    state.counters["slowest_call_us"] = std::chrono::duration<double, std::micro>(slowestCall).count();
    state.counters["most_writes_per_monitor"] = mostWrites;
    state.counters["ended_at_last_value"] = endedAtLastValue ? 1 : 0;
    if (!endedAtLastValue) {
        state.SkipWithError("a monitor did not end at the last value");
    }
}
BENCHMARK(BM_HeldKeyTwoMonitors)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
