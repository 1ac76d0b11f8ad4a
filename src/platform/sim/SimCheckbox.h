#pragma once

#include "platform/Button.h"
#include "platform/sim/SimButtonOf.h"

#include <functional>
#include <string>

namespace lumeno::sim {

// A check box with its title, measured like a button with the box in front
// of the title.
class SimCheckbox final : public SimButtonOf<platform::Checkbox> {
public:
    static constexpr double boxWidth = 20.0;

    SimCheckbox(const platform::Fonts& fonts, std::string title, std::function<void()> action);

    void setBezelStyle(platform::BezelStyle) override {}
    void setChecked(bool value) override { checked = value; }
    bool isChecked() const override { return checked; }

    double naturalWidth() const override;
    double heightAt(double width) const override;
    void collectShown(std::vector<SimShownItem>& items, int depth) const override;

private:
    // A click flips the box before the action runs.
    void takeClick() override { checked = !checked; }

    bool checked = false;
};

} // namespace lumeno::sim
