// The tap callback sits in the path of every keyboard event in the session,
// so its cost is watched for the two cases that matter: a brightness key-down
// that the application takes, and any other key.

#include "keys/BrightnessKeyTap.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimEvent.h"
#include "platform/sim/SimEventTaps.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace lumeno {
namespace {

constexpr int brightnessUpKeyCode = 144;
constexpr int otherKeyCode = 0;

// A running key tap in the simulated session; the callback is called the way
// the platform calls it, with the key tap as user info.
class RunningKeyTap {
public:
    RunningKeyTap()
    {
        if (!keyTap.start()) {
            std::abort();
        }
    }
    ~RunningKeyTap() { keyTap.stop(); }

    platform::Event* callback(platform::EventType type, platform::Event& event)
    {
        return BrightnessKeyTap::eventTapCallback(nullptr, type, &event, &keyTap);
    }

    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    sim::SimLog log;
    sim::SimAccessibility accessibility{true};
    sim::SimEventTaps taps{accessibility};
    BrightnessKeyTap keyTap{{taps, accessibility, mainQueue, log, "org.lumeno.bench"}};
};

void BM_TapCallbackBrightnessKeyDown(benchmark::State& state)
{
    RunningKeyTap running;
    std::size_t steps = 0;
    // Answers at once, as the coordinator does after handing the step to the
    // brightness queue.
    running.keyTap.onKeyDown = [&steps](BrightnessDirection) {
        ++steps;
        return true;
    };
    sim::SimEvent keyDown = sim::SimEvent::keyDown(brightnessUpKeyCode);
    sim::SimEvent keyUp = sim::SimEvent::keyUp(brightnessUpKeyCode);

    for (auto _ : state) {
        // Each iteration is a new press, so the key-up that closes it is timed
        // as well (pausing the timer would cost more than the call): the
        // figure is an upper bound for the key-down alone.
        benchmark::DoNotOptimize(running.callback(platform::EventType::keyDown, keyDown));
        benchmark::DoNotOptimize(running.callback(platform::EventType::keyUp, keyUp));
    }
    if (steps != static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("a key-down was not handed to the application");
    }
}
BENCHMARK(BM_TapCallbackBrightnessKeyDown);

void BM_TapCallbackOtherKey(benchmark::State& state)
{
    RunningKeyTap running;
    sim::SimEvent keyDown = sim::SimEvent::keyDown(otherKeyCode);

    for (auto _ : state) {
        benchmark::DoNotOptimize(running.callback(platform::EventType::keyDown, keyDown));
    }
}
BENCHMARK(BM_TapCallbackOtherKey);

} // namespace
} // namespace lumeno
