#include "brightness/BrightnessController.h"

namespace lumeno {

namespace {

float stepped(float base, int steps)
{
    return base + static_cast<float>(steps) * BrightnessController::step;
}

int stepsOf(BrightnessDirection direction)
{
    return direction == BrightnessDirection::up ? 1 : -1;
}

float clamped(float target)
{
    // Written so that a NaN target lands on the lower bound.
    const float atLeastLower = target >= BrightnessController::lowerBound ? target : BrightnessController::lowerBound;
    return atLeastLower < BrightnessController::upperBound ? atLeastLower : BrightnessController::upperBound;
}

} // namespace

BrightnessController::BrightnessController(const Environment& environment, DisplayManager displays,
                                           BrightnessChange onBrightnessChange)
    : mainQueue(environment.mainQueue),
      logger(environment.logSink, environment.bundleIdentifier, "brightness"),
      queue(environment.dispatch.makeSerialQueue(environment.bundleIdentifier + ".brightness",
                                                 platform::QualityOfService::userInteractive)),
      displays(std::move(displays)),
      onBrightnessChange(std::move(onBrightnessChange))
{
}

BrightnessController::~BrightnessController()
{
    finish();
}

void BrightnessController::adjust(std::optional<BrightnessDirection> direction, Completion completion)
{
    enqueue(direction ? std::optional(stepsOf(*direction)) : std::nullopt, std::move(completion));
}

void BrightnessController::adjustBy(int steps, Completion completion)
{
    enqueue(steps, std::move(completion));
}

void BrightnessController::enqueue(std::optional<int> steps, Completion completion)
{
    WeakPtr<BrightnessController> target = weakFactory.weakPtr();
    if (!queue) {
        report(std::move(target), std::nullopt, std::move(completion));
        return;
    }
    // `this` is safe on the queue: the queue is this controller's, and it is
    // drained and joined before the controller goes. The weak reference is
    // only carried back, and read on the main thread.
    queue->async([this, target = std::move(target), steps, completion = std::move(completion)]() mutable {
        const std::optional<float> result = finished ? std::nullopt : perform(steps);
        report(std::move(target), result, std::move(completion));
    });
}

void BrightnessController::findFaults(FaultsCompletion completion)
{
    if (!queue) {
        mainQueue.async([completion = std::move(completion)] { completion({}); });
        return;
    }
    // As in enqueue: `this` on the controller's own queue, the weak
    // reference read back on the main thread.
    queue->async([this, target = weakFactory.weakPtr(), completion = std::move(completion)]() mutable {
        std::vector<std::string> faults = finished ? std::vector<std::string>{} : displays.service->faults();
        mainQueue.async([target = std::move(target), completion = std::move(completion), faults = std::move(faults)] {
            if (target.get()) {
                completion(faults);
            }
        });
    });
}

void BrightnessController::finish()
{
    finished = true;
    // Destroying the queue from here runs what is left of it (skipped now)
    // and joins its thread: every work item reaches into this controller,
    // and one still running after the platform went would reach displays
    // that are gone.
    queue.reset();
}

std::optional<float> BrightnessController::perform(std::optional<int> steps)
{
    const std::vector<BrightnessDisplay> readable = displays.readableDisplays();

    float target = 0.0f;
    if (!steps || !brightness) {
        // Base from the displays: the reference display speaks for all.
        brightness = displays.referenceBrightness(readable);
        if (!brightness) {
            return std::nullopt;
        }
        target = steps ? stepped(*brightness, *steps) : *brightness;
    } else {
        // Base from the cache: what the displays report now does not matter,
        // only which of them can be written.
        if (readable.empty()) {
            brightness.reset();
            return std::nullopt;
        }
        target = stepped(*brightness, *steps);
    }

    const float value = clamped(target);
    if (displays.applyBrightness(value, readable) == 0) {
        brightness.reset();
        return std::nullopt;
    }
    brightness = value;
    return value;
}

void BrightnessController::report(WeakPtr<BrightnessController> target, std::optional<float> result,
                                  Completion completion) const
{
    mainQueue.async([target = std::move(target), result, completion = std::move(completion)] {
        if (BrightnessController* self = target.get()) {
            self->onBrightnessChange(result);
            completion(result.has_value());
        }
    });
}

} // namespace lumeno
