#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lumeno::platform {

// What a platform can offer in the setup window's key section beyond the
// program's own texts, where the way the keys reach the program is the
// desktop's business: lines to put into the desktop's configuration, and
// buttons that act on the desktop (copy those lines, take the keys over from
// the desktop's own handling and give them back). Main thread only.
class KeysAssistance {
public:
    struct Action {
        std::string title;
        std::function<void()> perform;
    };

    struct Offer {
        // Shown under the key section's explanation; empty when none.
        std::string text;
        // At most `maximumActions`, in the order they are shown.
        std::vector<Action> actions;

        bool empty() const { return text.empty() && actions.empty(); }
    };

    static constexpr std::size_t maximumActions = 2;

    virtual ~KeysAssistance() = default;

    // What to offer now, given whether the keys already reach the program
    // (access allowed and the tap running); asked on every render.
    virtual Offer offer(bool keysReachProgram) = 0;

    // Called by the assistance when its offer changed on its own (a button
    // of its took effect), so that the window shows the new one. Replaced
    // by the window that shows it.
    std::function<void()> onOfferChanged = [] {};
};

} // namespace lumeno::platform
