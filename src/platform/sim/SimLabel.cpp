/*
 * Measures a label by asking the font model for word widths and filling lines greedily. Text is
 * split into paragraphs at line breaks first; lineCount wraps each one by itself, and heightAt
 * multiplies the result by the line height.
 */
#include "platform/sim/SimLabel.h"

#include <algorithm>
#include <string_view>

namespace lumeno::sim {

namespace {

// Calls `paragraph` for each piece of `text` between line breaks.
template <class Visit>
void forEachParagraph(std::string_view text, Visit paragraph)
{
    // A trailing break yields a last empty piece: "a\n" visits "a" and then "". Empty text is
    // visited once.
    while (true) {
        const std::size_t end = text.find('\n');
        paragraph(text.substr(0, end));
        if (end == std::string_view::npos) {
            return;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace

SimLabel::SimLabel(const platform::Fonts& fonts, std::string text, Wrapping wrapping)
    : fonts(fonts), currentText(std::move(text)), wrapping(wrapping)
{
}

double SimLabel::lineHeight() const
{
    const double size = currentFont.pointSize > 0.0 ? currentFont.pointSize : fonts.systemFontSize();
    return size * lineHeightPerPoint;
}

std::size_t SimLabel::lineCount(double width) const
{
    // Holds even when the text contains line breaks.
    if (!wraps()) {
        return 1;
    }
    // Rounding in the width sums must not push a word that fits exactly onto
    // the next line.
    constexpr double tolerance = 1e-9;
    const double spaceWidth = fonts.textWidth(" ", currentFont);
    std::size_t lines = 0;
    forEachParagraph(currentText, [&](std::string_view paragraph) {
        // Counted before any word is seen, so an empty paragraph still takes a line.
        ++lines;
        double lineWidth = 0.0;
        bool lineEmpty = true;
        std::size_t start = 0;
        while (start <= paragraph.size()) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string_view::npos) {
                end = paragraph.size();
            }
            const std::string_view word = paragraph.substr(start, end - start);
            start = end + 1;
            // Runs of spaces give empty words; skipping them makes a run as wide as one space.
            if (word.empty()) {
                continue;
            }
            const double wordWidth = fonts.textWidth(word, currentFont);
            // The first word is placed without a width test, so an overlong one does not leave an
            // empty line above it.
            if (lineEmpty) {
                lineWidth = wordWidth;
                // With words 15.6 wide and a space of 7.8, two words need 39: they share a line at
                // width 39 but take two at 38.
                lineEmpty = false;
            } else if (lineWidth + spaceWidth + wordWidth <= width + tolerance) {
                lineWidth += spaceWidth + wordWidth;
            } else {
                ++lines;
                lineWidth = wordWidth;
            }
        }
    });
    return lines;
}

double SimLabel::naturalWidth() const
{
    double widest = 0.0;
    forEachParagraph(currentText, [&](std::string_view paragraph) {
        // Paragraphs are measured whole, so here every space in a run counts.
        widest = std::max(widest, fonts.textWidth(paragraph, currentFont));
    });
    return widest;
}

double SimLabel::heightAt(double width) const
{
    return static_cast<double>(lineCount(width)) * lineHeight();
}

void SimLabel::collectShown(std::vector<SimShownItem>& items, int depth) const
{
    items.push_back({depth, currentText});
}

} // namespace lumeno::sim
