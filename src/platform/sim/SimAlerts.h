#pragma once

#include "platform/Alert.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace lumeno::sim {

// An alert as the user saw it, and what they answered.
struct ShownAlert {
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
    int answer = 0;

    friend bool operator==(const ShownAlert&, const ShownAlert&) = default;
};

// Alerts answer at once with the next queued answer; without one the user
// takes the default (first) button.
class SimAlerts final : public platform::Alerts {
public:
    // The answer of the next alert run, e.g. alertFirstButtonReturn + 1 for
    // its second button.
    void queueAnswer(int answer) { answers.push_back(answer); }
    std::size_t queuedAnswerCount() const { return answers.size(); }

    // Runs inside the next alerts' modal loops, before they answer: what
    // happens while an alert is open (a termination, say).
    void setWhileShown(std::function<void()> action) { whileShown = std::move(action); }

    // Every alert run so far, oldest first.
    const std::vector<ShownAlert>& shown() const { return history; }

    std::unique_ptr<platform::Alert> makeAlert() override;

private:
    friend class SimAlert;
    int run(ShownAlert alert);

    std::deque<int> answers;
    std::function<void()> whileShown;
    std::vector<ShownAlert> history;
};

} // namespace lumeno::sim
