/*
 * Simulates modal alerts without waiting for a user: an alert gathers its texts and buttons, and
 * running it passes a copy to the SimAlerts that made it, which picks the answer and records both.
 */
#include "platform/sim/SimAlerts.h"

namespace lumeno::sim {

class SimAlert final : public platform::Alert {
public:
    explicit SimAlert(SimAlerts& alerts) : alerts(alerts) {}

    void setMessageText(std::string text) override { content.messageText = std::move(text); }
    void setInformativeText(std::string text) override { content.informativeText = std::move(text); }
    void addButton(std::string title) override { content.buttons.push_back(std::move(title)); }
    int runModal() override { return alerts.run(content); }

private:
    SimAlerts& alerts;
    ShownAlert content;
};

std::unique_ptr<platform::Alert> SimAlerts::makeAlert()
{
    return std::make_unique<SimAlert>(*this);
}

int SimAlerts::run(ShownAlert alert)
{
    // Runs before the answer is picked and the alert recorded, so the history does not hold this
    // alert yet.
    if (whileShown) {
        whileShown();
    }
    alert.answer = platform::alertFirstButtonReturn;
    // Queued answers are used up in order; with one queued, a second alert gets the first-button
    // value.
    if (!answers.empty()) {
        alert.answer = answers.front();
        answers.pop_front();
    }
    history.push_back(alert);
    return alert.answer;
}

} // namespace lumeno::sim
