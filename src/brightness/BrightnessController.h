#pragma once

#include "brightness/DisplayManager.h"
#include "common/BrightnessDirection.h"
#include "common/WeakPtr.h"
#include "platform/Logging.h"
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeno {

// The one place where the shared brightness lives. Steps and
// synchronizations run one at a time, in call order, on a private serial
// queue; each result comes back on the main thread, unless the controller
// is gone by then.
class BrightnessController {
public:
    using BrightnessChange = std::function<void(std::optional<float>)>;
    using Completion = std::function<void(bool)>;
    using FaultsCompletion = std::function<void(std::vector<std::string>)>;

    static constexpr float step = 0.0625f;
    static constexpr float lowerBound = 0.0f;
    static constexpr float upperBound = 1.0f;

    struct Environment {
        platform::Dispatch& dispatch;
        platform::MainQueue& mainQueue;
        platform::LogSink& logSink;
        std::string bundleIdentifier;
    };

    BrightnessController(const Environment& environment, DisplayManager displays, BrightnessChange onBrightnessChange);
    // Finishes first: the queue's work reaches into this controller.
    ~BrightnessController();
    BrightnessController(const BrightnessController&) = delete;
    BrightnessController& operator=(const BrightnessController&) = delete;

    // Returns at once. With a direction it steps the shared brightness, without
    // one it synchronizes every readable display to the reference display.
    // Afterwards, on the main thread: onBrightnessChange(result), then
    // completion(result is present).
    void adjust(std::optional<BrightnessDirection> direction, Completion completion);
    // Several steps as one adjustment: `steps` sixteenths up (positive) or
    // down (negative) from the same base a single step would use, clamped
    // once; 0 writes the shared brightness again. Returns at once, and
    // reports like adjust.
    void adjustBy(int steps, Completion completion);

    // Returns at once. Afterwards, on the main thread, what the display
    // service finds wrong with the displays (DisplayBrightnessService::faults),
    // asked after every adjustment requested before; empty once finished.
    void findFaults(FaultsCompletion completion);

    // For termination, on the main thread: what is still queued is skipped
    // (each reports absent, and so does any later call), the adjustment in
    // flight ends, and its thread is joined before this returns. Afterwards
    // no display is touched again, so the displays' facilities may go.
    void finish();

private:
    // `steps` absent asks for a synchronization.
    void enqueue(std::optional<int> steps, Completion completion);
    std::optional<float> perform(std::optional<int> steps);
    // From the queue: hands the result to the main thread, where it is
    // dropped if this controller went in the meantime.
    void report(WeakPtr<BrightnessController> target, std::optional<float> result, Completion completion) const;

    platform::MainQueue& mainQueue;
    platform::Logger logger; // nothing is logged here; kept for the category
    std::unique_ptr<platform::SerialQueue> queue; // null once finished
    // Written on the main thread by finish(), read by the queue's work items.
    std::atomic<bool> finished = false;
    const DisplayManager displays;
    const BrightnessChange onBrightnessChange;
    std::optional<float> brightness; // touched only on `queue`
    WeakPtrFactory<BrightnessController> weakFactory{*this};
};

} // namespace lumeno
