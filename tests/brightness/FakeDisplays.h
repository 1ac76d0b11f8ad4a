/*
 * Lets a display manager run against plain memory instead of hardware. The manager built by
 * managerOver asks two callbacks for the ids and the main display, and sends brightness calls to
 * the shared fake. Tests change displays and mainID directly, then check writes and reads to see
 * what was asked.
 */
#pragma once

#include "brightness/DisplayManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno::testing {

// In-memory displays behind the brightness service: each reads a value (or
// fails) and takes writes (or refuses them). Values are stored as given, so
// out-of-range readings can be staged.
class FakeDisplays final : public DisplayBrightnessService {
public:
    struct Display {
        platform::DisplayID id;
        std::optional<float> reading; // absent: the read fails
        bool writable = true;
    };

    explicit FakeDisplays(std::vector<Display> displays = {}, platform::DisplayID mainID = 0)
        : displays(std::move(displays)), mainID(mainID)
    {
    }

    std::optional<float> brightness(platform::DisplayID id) override
    {
        // Counted before the lookup, so failed reads and unknown ids add to the total too.
        ++reads;
        Display* d = find(id);
        return d ? d->reading : std::nullopt;
    }

    bool setBrightness(platform::DisplayID id, float value) override
    {
        // Recorded before the outcome is known, so refused writes are in the list as well.
        writes.push_back({id, value});
        Display* d = find(id);
        if (!d || !d->writable) {
            return false;
        }
        d->reading = value;
        return true;
    }

    Display* find(platform::DisplayID id)
    {
        auto found = std::find_if(displays.begin(), displays.end(), [id](const Display& d) { return d.id == id; });
        return found == displays.end() ? nullptr : &*found;
    }

    // The id must be in displays, as the pointer from find is used unchecked.
    std::optional<float> reading(platform::DisplayID id) { return find(id)->reading; }

    std::vector<Display> displays;
    platform::DisplayID mainID;
    struct Write {
        platform::DisplayID id;
        float value;
        friend bool operator==(const Write&, const Write&) = default;
    };
    std::vector<Write> writes;
    int reads = 0;
};

// A display manager over `fake`, sharing it.
inline DisplayManager managerOver(const std::shared_ptr<FakeDisplays>& fake)
{
    // The callbacks hold the fake weakly, so they don't keep it alive; once it is gone they give
    // no ids and a main display of 0.
    return DisplayManager{
        fake,
        [weak = std::weak_ptr(fake)] {
            std::vector<platform::DisplayID> ids;
            if (auto f = weak.lock()) {
                for (const auto& d : f->displays) {
                    ids.push_back(d.id);
                }
            }
            return ids;
        },
        [weak = std::weak_ptr(fake)] {
            auto f = weak.lock();
            return f ? f->mainID : platform::DisplayID{0};
        },
    };
}

} // namespace lumeno::testing
