#pragma once

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/sim/SimView.h"

#include <functional>
#include <string>

namespace lumeno::sim {

// A button with its title in the standard system font, padded on both sides,
// at a fixed height.
class SimButton final : public SimViewOf<platform::Button> {
public:
    static constexpr double height = 22.0;
    static constexpr double horizontalPadding = 14.0;

    SimButton(const platform::Fonts& fonts, std::string title, std::function<void()> action);

    void setTitle(std::string value) override { currentTitle = std::move(value); }
    void setBezelStyle(platform::BezelStyle value) override { bezel = value; }
    void setAction(std::function<void()> value) override { action = std::move(value); }
    void setEnabled(bool value) override { enabled = value; }

    const std::string& title() const { return currentTitle; }
    platform::BezelStyle bezelStyle() const { return bezel; }
    bool isEnabled() const { return enabled; }
    bool hasAction() const { return static_cast<bool>(action); }

    // A user's click: runs the action when the button is shown and enabled,
    // and answers whether it did.
    bool click();

    double naturalWidth() const override;
    double heightAt(double width) const override;
    void collectShown(std::vector<SimShownItem>& items, int depth) const override;

private:
    const platform::Fonts& fonts;
    std::string currentTitle;
    std::function<void()> action;
    platform::BezelStyle bezel = platform::BezelStyle::push;
    bool enabled = true;
};

} // namespace lumeno::sim
