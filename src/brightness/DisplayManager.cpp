/*
 * Turns the platform's list of active displays into the ones whose brightness can be read, picks
 * one level to stand for them all, and writes a level to each. The list from readableDisplays
 * feeds both other methods, so a display dropped there is neither a reference nor written to.
 * Nothing is kept between calls.
 */
#include "brightness/DisplayManager.h"

#include <algorithm>

namespace lumeno {

std::vector<BrightnessDisplay> DisplayManager::readableDisplays() const
{
    std::vector<BrightnessDisplay> readable;
    for (platform::DisplayID id : activeDisplayIDs()) {
        const std::optional<float> value = service->brightness(id);
        // Written so that NaN fails both comparisons and is dropped; -0.0 passes.
        if (value && *value >= 0.0f && *value <= 1.0f) {
            readable.push_back({id, *value});
        }
    }
    return readable;
}

std::optional<float> DisplayManager::referenceBrightness(const std::vector<BrightnessDisplay>& displays) const
{
    if (displays.empty()) {
        return std::nullopt;
    }
    const platform::DisplayID mainID = mainDisplayID();
    // The main display can be missing here because its reading failed. With main 2 and a list of 1
    // at 0.4 and 3 at 0.7, the answer is 0.4.
    auto main = std::find_if(displays.begin(), displays.end(),
                             [mainID](const BrightnessDisplay& display) { return display.id == mainID; });
    return main != displays.end() ? main->brightness : displays.front().brightness;
}

std::size_t DisplayManager::applyBrightness(float value, const std::vector<BrightnessDisplay>& displays) const
{
    std::size_t written = 0;
    for (const BrightnessDisplay& display : displays) {
        // A refused write does not stop the others; only a count of 0 makes the controller drop
        // its cached brightness.
        if (service->setBrightness(display.id, value)) {
            ++written;
        }
    }
    return written;
}

std::vector<platform::DisplayID> systemActiveDisplayIDs(platform::Displays& displays)
{
    // Displays can come and go between the count and the fill; a few tries
    // ride out a burst of changes without spinning on a busy system.
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::uint32_t count = 0;
        if (displays.activeDisplayList({}, count) != platform::statusSuccess || count == 0) {
            return {};
        }
        std::vector<platform::DisplayID> ids(count, 0);
        std::uint32_t filled = 0;
        if (displays.activeDisplayList(ids, filled) != platform::statusSuccess) {
            continue;
        }
        std::uint32_t newCount = 0;
        // A grown list may have been cut off by the buffer, so it is fetched again; a shrunken one
        // is fine, since `filled` trims the spare zero ids.
        if (displays.activeDisplayList({}, newCount) != platform::statusSuccess || newCount > count) {
            continue;
        }
        ids.resize(std::min(filled, count));
        return ids;
    }
    return {};
}

} // namespace lumeno
