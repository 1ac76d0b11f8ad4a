#pragma once

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/sim/SimView.h"

#include <functional>
#include <string>

namespace lumeno::sim {

// A check box with its title, measured like a button with the box in front
// of the title.
class SimCheckbox final : public SimViewOf<platform::Checkbox> {
public:
    static constexpr double boxWidth = 20.0;

    SimCheckbox(const platform::Fonts& fonts, std::string title, std::function<void()> action);

    void setTitle(std::string value) override { currentTitle = std::move(value); }
    void setBezelStyle(platform::BezelStyle) override {}
    void setAction(std::function<void()> value) override { action = std::move(value); }
    void setEnabled(bool value) override { enabled = value; }
    void setChecked(bool value) override { checked = value; }
    bool isChecked() const override { return checked; }

    const std::string& title() const { return currentTitle; }
    bool isEnabled() const { return enabled; }

    // A user's click: flips the box and runs the action when the box is
    // shown and enabled, and answers whether it did.
    bool click();

    double naturalWidth() const override;
    double heightAt(double width) const override;
    void collectShown(std::vector<SimShownItem>& items, int depth) const override;

private:
    const platform::Fonts& fonts;
    std::string currentTitle;
    std::function<void()> action;
    bool enabled = true;
    bool checked = false;
};

} // namespace lumeno::sim
