#pragma once

#include "brightness/DisplayManager.h"
#include "common/BrightnessDirection.h"
#include "platform/Logging.h"
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumeno {

// The one place where the shared brightness lives. Steps and
// synchronizations run one at a time, in call order, on a private serial
// queue; each result comes back on the main thread.
class BrightnessController : public std::enable_shared_from_this<BrightnessController> {
public:
    using BrightnessChange = std::function<void(std::optional<float>)>;
    using Completion = std::function<void(bool)>;

    static constexpr float step = 0.0625f;
    static constexpr float lowerBound = 0.0f;
    static constexpr float upperBound = 1.0f;

    struct Environment {
        platform::Dispatch& dispatch;
        platform::MainQueue& mainQueue;
        platform::LogSink& logSink;
        std::string bundleIdentifier;
    };

    static std::shared_ptr<BrightnessController> create(const Environment& environment, DisplayManager displays,
                                                        BrightnessChange onBrightnessChange);

    // Returns at once. With a direction it steps the shared brightness, without
    // one it synchronizes every readable display to the reference display.
    // Afterwards, on the main thread: onBrightnessChange(result), then
    // completion(result is present).
    void adjust(std::optional<BrightnessDirection> direction, Completion completion);

private:
    struct Passkey {};

public:
    BrightnessController(Passkey, const Environment& environment, DisplayManager displays,
                         BrightnessChange onBrightnessChange);

private:
    std::optional<float> perform(std::optional<BrightnessDirection> direction);
    void report(std::optional<float> result, Completion completion);

    platform::MainQueue& mainQueue;
    platform::Logger logger; // nothing is logged here; kept for the category
    std::unique_ptr<platform::SerialQueue> queue;
    const DisplayManager displays;
    const BrightnessChange onBrightnessChange;
    std::optional<float> brightness; // touched only on `queue`
};

} // namespace lumeno
