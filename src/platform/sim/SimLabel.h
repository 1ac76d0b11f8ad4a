#pragma once

#include "platform/Label.h"
#include "platform/sim/SimView.h"

#include <cstddef>
#include <string>

namespace lumeno::sim {

// A label laid out by the font model: a line is 1.25 times the point size
// high, and a wrapping label breaks between words (a word longer than the
// width gets a line of its own). An empty label still takes one line.
class SimLabel final : public SimViewOf<platform::Label> {
public:
    enum class Wrapping { singleLine, wrapping };

    static constexpr double lineHeightPerPoint = 1.25;

    SimLabel(const platform::Fonts& fonts, std::string text, Wrapping wrapping);

    void setText(std::string value) override
    {
        currentText = std::move(value);
        ++textSets;
    }
    // How often the text was set after the label was made.
    int textSetCount() const { return textSets; }
    void setFont(const platform::Font& value) override { currentFont = value; }
    void setTextColor(platform::SemanticColor value) override { currentColor = value; }

    const std::string& text() const { return currentText; }
    const platform::Font& font() const { return currentFont; }
    platform::SemanticColor textColor() const { return currentColor; }
    bool wraps() const { return wrapping == Wrapping::wrapping; }

    double lineHeight() const;
    // Lines the text takes at `width` (always 1 for a single-line label).
    std::size_t lineCount(double width) const;

    double naturalWidth() const override;
    double heightAt(double width) const override;
    void collectShown(std::vector<SimShownItem>& items, int depth) const override;

private:
    const platform::Fonts& fonts;
    std::string currentText;
    int textSets = 0;
    platform::Font currentFont;
    platform::SemanticColor currentColor = platform::SemanticColor::label;
    Wrapping wrapping;
};

} // namespace lumeno::sim
