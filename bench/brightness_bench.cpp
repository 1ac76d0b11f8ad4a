// The cost of one brightness request as the program sees it: enqueue on the
// controller's queue, read and write four displays, hand the result back to
// the main thread and run both callbacks.
#include "brightness/BrightnessController.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimScheduler.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

class InMemoryDisplays final : public lumeno::DisplayBrightnessService {
public:
    std::optional<float> brightness(lumeno::platform::DisplayID id) override { return values[id]; }
    bool setBrightness(lumeno::platform::DisplayID id, float value) override
    {
        values[id] = value;
        return true;
    }

    std::array<float, 4> values{0.4f, 0.5f, 0.6f, 0.7f};
};

void BM_AdjustFourDisplays(benchmark::State& state)
{
    lumeno::sim::SimScheduler scheduler;
    lumeno::sim::SimMainQueue mainQueue{scheduler};
    lumeno::sim::SimDispatch dispatch{scheduler};
    lumeno::sim::SimLog log;
    auto displays = std::make_shared<InMemoryDisplays>();
    const std::vector<lumeno::platform::DisplayID> ids{0, 1, 2, 3};
    lumeno::DisplayManager manager{displays, [&ids] { return ids; }, [] { return lumeno::platform::DisplayID{1}; }};

    float last = 0.0f;
    auto controller = std::make_unique<lumeno::BrightnessController>(
        lumeno::BrightnessController::Environment{dispatch, mainQueue, log, "org.lumeno.Lumeno"}, manager,
        [&last](std::optional<float> value) { last = value.value_or(-1.0f); });
    bool up = true;
    int completed = 0;
    for (auto _ : state) {
        // Alternate so the value never sticks at a bound.
        controller->adjust(up ? lumeno::BrightnessDirection::up : lumeno::BrightnessDirection::down,
                           [&completed](bool) { ++completed; });
        up = !up;
        scheduler.runPending();
        benchmark::DoNotOptimize(last);
    }
    if (completed != static_cast<int>(state.iterations())) {
        state.SkipWithError("a request did not complete");
    }
}
BENCHMARK(BM_AdjustFourDisplays)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
