#include "brightness/BrightnessController.h"

namespace lumeno {

namespace {

float stepped(float base, BrightnessDirection direction)
{
    return direction == BrightnessDirection::up ? base + BrightnessController::step
                                                : base - BrightnessController::step;
}

float clamped(float target)
{
    // Written so that a NaN target lands on the lower bound.
    const float atLeastLower = target >= BrightnessController::lowerBound ? target : BrightnessController::lowerBound;
    return atLeastLower < BrightnessController::upperBound ? atLeastLower : BrightnessController::upperBound;
}

} // namespace

std::shared_ptr<BrightnessController> BrightnessController::create(const Environment& environment,
                                                                   DisplayManager displays,
                                                                   BrightnessChange onBrightnessChange)
{
    return std::make_shared<BrightnessController>(Passkey{}, environment, std::move(displays),
                                                  std::move(onBrightnessChange));
}

BrightnessController::BrightnessController(Passkey, const Environment& environment, DisplayManager displays,
                                           BrightnessChange onBrightnessChange)
    : mainQueue(environment.mainQueue),
      logger(environment.logSink, environment.bundleIdentifier, "brightness"),
      queue(environment.dispatch.makeSerialQueue(environment.bundleIdentifier + ".brightness",
                                                 platform::QualityOfService::userInteractive)),
      displays(std::move(displays)),
      onBrightnessChange(std::move(onBrightnessChange))
{
}

void BrightnessController::adjust(std::optional<BrightnessDirection> direction, Completion completion)
{
    queue->async([self = shared_from_this(), direction, completion = std::move(completion)]() mutable {
        self->report(self->perform(direction), std::move(completion));
    });
}

std::optional<float> BrightnessController::perform(std::optional<BrightnessDirection> direction)
{
    const std::vector<BrightnessDisplay> readable = displays.readableDisplays();

    float target = 0.0f;
    if (!direction || !brightness) {
        // Base from the displays: the reference display speaks for all.
        brightness = displays.referenceBrightness(readable);
        if (!brightness) {
            return std::nullopt;
        }
        target = direction ? stepped(*brightness, *direction) : *brightness;
    } else {
        // Base from the cache: what the displays report now does not matter,
        // only which of them can be written.
        if (readable.empty()) {
            brightness.reset();
            return std::nullopt;
        }
        target = stepped(*brightness, *direction);
    }

    const float value = clamped(target);
    if (displays.applyBrightness(value, readable) == 0) {
        brightness.reset();
        return std::nullopt;
    }
    brightness = value;
    return value;
}

void BrightnessController::report(std::optional<float> result, Completion completion)
{
    mainQueue.async([self = shared_from_this(), result, completion = std::move(completion)] {
        self->onBrightnessChange(result);
        completion(result.has_value());
    });
}

} // namespace lumeno
