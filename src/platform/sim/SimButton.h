#pragma once

#include "platform/Button.h"
#include "platform/sim/SimButtonOf.h"

#include <functional>
#include <string>

namespace lumeno::sim {

// A button with its title in the standard system font, padded on both sides,
// at a fixed height.
class SimButton final : public SimButtonOf<platform::Button> {
public:
    static constexpr double height = 22.0;
    static constexpr double horizontalPadding = 14.0;

    SimButton(const platform::Fonts& fonts, std::string title, std::function<void()> action);

    void setBezelStyle(platform::BezelStyle value) override { bezel = value; }
    platform::BezelStyle bezelStyle() const { return bezel; }

    double naturalWidth() const override;
    double heightAt(double width) const override;
    void collectShown(std::vector<SimShownItem>& items, int depth) const override;

private:
    platform::BezelStyle bezel = platform::BezelStyle::push;
};

} // namespace lumeno::sim
