#include "keys/BrightnessKeySequence.h"

namespace lumeno {

bool BrightnessKeySequence::handleKey(BrightnessDirection direction, bool isKeyDown,
                                      const KeyDownHandler& onKeyDown)
{
    const auto entry = consumedKeys.find(direction);

    if (!isKeyDown) {
        if (entry == consumedKeys.end()) {
            // The key-down went by unseen (held before the tap started, or
            // forgotten by a reset): the system owns this press.
            return false;
        }
        const bool swallowed = entry->second;
        consumedKeys.erase(entry);
        return swallowed;
    }

    if (entry != consumedKeys.end()) {
        // Read before calling out: the handler may reset the sequence.
        const bool handled = entry->second;
        if (handled) {
            // Each repeat of a handled press is one more step. Its answer is
            // ignored: the press was taken, so the system must not see part of it.
            onKeyDown(direction);
        }
        return handled;
    }

    const bool handled = onKeyDown(direction);
    consumedKeys[direction] = handled;
    return handled;
}

void BrightnessKeySequence::reset()
{
    consumedKeys.clear();
}

} // namespace lumeno
