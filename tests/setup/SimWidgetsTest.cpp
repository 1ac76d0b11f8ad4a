/*
 * Checks the simulated widgets by driving them through the platform interfaces that the widget
 * factory hands out, then casting down to the simulated types to read what was laid out or shown.
 * Expected sizes are worked out by hand from a fixed character width and line height, so a layout
 * change shows up as a plain arithmetic difference. Stacks and windows take their views by
 * reference while each test keeps the owning pointers. That lets a test hide, disable or destroy a
 * view from outside and then ask the container what is left of it.
 */
#include "platform/sim/SimButton.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimLabel.h"
#include "platform/sim/SimStackView.h"
#include "platform/sim/SimWidgets.h"
#include "platform/sim/SimWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumeno;
using sim::SimButton;
using sim::SimLabel;
using sim::SimStackView;
using sim::SimWindow;

// At 10 points every character is 6 points wide and a line 12.5 points high.
constexpr platform::Font tenPoint{platform::Font::Family::system, 10.0, platform::Font::Weight::regular};
constexpr double tenPointLine = 12.5;

class SimWidgetsTest : public testing::Test {
protected:
    // Casts to a reference, so a widget of another type throws std::bad_cast and fails the test
    // instead of yielding a null pointer. The pointer itself must not be null, so this can't be
    // used on a widget after its reset().
    template <class T, class Made>
    static T& as(const std::unique_ptr<Made>& made)
    {
        return dynamic_cast<T&>(*made);
    }

    // Sets the font before anything is measured, because the expected sizes hold for tenPoint
    // only.
    std::unique_ptr<platform::Label> wrappingLabel(std::string text)
    {
        auto label = widgets.makeWrappingLabel(std::move(text));
        label->setFont(tenPoint);
        return label;
    }

    // Must stay declared before widgets, which is constructed with it; members are destroyed in
    // reverse order, so the fonts also outlive the widgets.
    sim::SimFonts fonts;
    sim::SimWidgets widgets{fonts};
};

TEST_F(SimWidgetsTest, WrappingLabelBreaksBetweenWordsAtTheWidthItGets)
{
    struct Case {
        const char* text;
        double width;
        std::size_t lines;
    };
    // Each pair of widths sits on both sides of a break. "aaa bbb" is 7 characters, 42 points: at
    // 42 two words share a line, at 41 each word needs its own. A newline breaks at any width, and
    // empty text still takes up one line.
    const Case cases[] = {
        {"aaa bbb ccc", 66.0, 1}, // 3 words of 18 and 2 spaces of 6 fit exactly
        {"aaa bbb ccc", 65.0, 2},
        {"aaa bbb ccc", 42.0, 2},
        {"aaa bbb ccc", 41.0, 3},
        {"aaaaaaaaaa b", 30.0, 2}, // a word wider than the line gets a line of its own
        {"aaa\nbbb", 600.0, 2},
        {"", 100.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.width);
        auto label = wrappingLabel(c.text);
        EXPECT_EQ(as<SimLabel>(label).lineCount(c.width), c.lines);
        EXPECT_DOUBLE_EQ(as<SimLabel>(label).heightAt(c.width), static_cast<double>(c.lines) * tenPointLine);
    }
}

TEST_F(SimWidgetsTest, SingleLineLabelStaysOnOneLineAndMeasuresItsText)
{
    auto label = widgets.makeLabel("aaa bbb ccc");
    label->setFont(tenPoint);
    // The width of 10 is less than a single word of 18 points, so a label that wrapped would
    // report three lines here.
    EXPECT_EQ(as<SimLabel>(label).lineCount(10.0), 1u);
    EXPECT_DOUBLE_EQ(as<SimLabel>(label).naturalWidth(), 66.0);
}

TEST_F(SimWidgetsTest, DetachingStackLeavesOutHiddenViewsAndTheirGaps)
{
    auto first = wrappingLabel("a");
    auto second = wrappingLabel("b");
    auto third = wrappingLabel("c");
    // The labels outlive each round's stack, which is destroyed at the end of the round before the
    // next one takes the same labels.
    for (bool detaches : {true, false}) {
        SCOPED_TRACE(detaches ? "detaching" : "keeping hidden views");
        auto stack = widgets.makeStack(platform::StackOrientation::vertical);
        stack->setSpacing(20.0);
        stack->setDetachesHiddenViews(detaches);
        stack->addArrangedView(*first);
        stack->addArrangedView(*second);
        stack->addArrangedView(*third);
        // Undoes the hiding left over from the previous round, since the label is shared between
        // rounds.
        second->setHidden(false);
        EXPECT_DOUBLE_EQ(as<SimStackView>(stack).heightAt(100.0), 3 * tenPointLine + 2 * 20.0);
        second->setHidden(true);
        // Detaching drops the view and one gap: 25 + 20 = 45. Otherwise the hidden view keeps its
        // place and the height stays 37.5 + 40 = 77.5.
        EXPECT_DOUBLE_EQ(as<SimStackView>(stack).heightAt(100.0),
                         detaches ? 2 * tenPointLine + 20.0 : 3 * tenPointLine + 2 * 20.0);
    }
}

TEST_F(SimWidgetsTest, MatchedWidthLaysAViewOutAtTheStackWidth)
{
    auto shortLabel = wrappingLabel("aaa");
    auto longLabel = wrappingLabel("aaa bbb ccc ddd eee");
    auto stack = widgets.makeStack(platform::StackOrientation::vertical);
    stack->addArrangedView(*shortLabel);
    stack->addArrangedView(*longLabel);
    const SimStackView& simStack = as<SimStackView>(stack);

    // Unmatched, a view takes its natural width, at most the stack's.
    EXPECT_DOUBLE_EQ(simStack.arrangedWidth(as<SimLabel>(shortLabel), 60.0), 18.0);
    // The text is 19 characters, 114 points wide by nature, so the stack's 60 caps it.
    EXPECT_DOUBLE_EQ(simStack.arrangedWidth(as<SimLabel>(longLabel), 60.0), 60.0);
    // The 8.0 is the spacing a stack starts with, as none is set here. Two words take 42 points
    // and three would take 66, so five words make three lines: 12.5 + 8 + 37.5 = 58.
    EXPECT_DOUBLE_EQ(simStack.heightAt(60.0), tenPointLine + 8.0 + 3 * tenPointLine); // two words a line

    stack->matchWidth(*shortLabel);
    EXPECT_TRUE(simStack.matchesWidth(as<SimLabel>(shortLabel)));
    EXPECT_DOUBLE_EQ(simStack.arrangedWidth(as<SimLabel>(shortLabel), 60.0), 60.0);

    // A view that was never added to the stack can't be matched; the request is ignored and leaves
    // no trace.
    auto stranger = wrappingLabel("x");
    stack->matchWidth(*stranger);
    EXPECT_FALSE(simStack.matchesWidth(as<SimLabel>(stranger)));
}

TEST_F(SimWidgetsTest, HorizontalStackIsAsHighAsItsHighestView)
{
    auto button = widgets.makeButton("OK", {});
    auto label = wrappingLabel("a");
    auto row = widgets.makeStack(platform::StackOrientation::horizontal);
    row->setSpacing(8.0);
    row->addArrangedView(*button);
    row->addArrangedView(*label);
    // Heights are not added up along a row, whereas widths are, with the spacing between them. The
    // expectation relies on the button being at least as high as the label's single line of 12.5.
    EXPECT_DOUBLE_EQ(as<SimStackView>(row).heightAt(500.0), SimButton::height);
    EXPECT_DOUBLE_EQ(as<SimStackView>(row).naturalWidth(),
                     as<SimButton>(button).naturalWidth() + 8.0 + as<SimLabel>(label).naturalWidth());
}

TEST_F(SimWidgetsTest, WindowFitsItsContentAtTheContentWidthPlusMargins)
{
    auto window = widgets.makeWindow({100.0, 300.0}, {});
    EXPECT_DOUBLE_EQ(window->fittingContentHeight(), 0.0);
    auto stack = widgets.makeStack(platform::StackOrientation::vertical);
    auto label = wrappingLabel("aaa bbb ccc");
    stack->addArrangedView(*label);
    stack->matchWidth(*label);
    window->setContent(*stack, 20.0);
    // 60 points inside the margins: two lines.
    EXPECT_DOUBLE_EQ(window->fittingContentHeight(), 2 * tenPointLine + 40.0);
    // Only the width counts for the fitting height: 106 - 2 * 20 leaves 66 points, just enough for
    // the text on one line, and the height of 10 given here has no effect on the result.
    window->setContentSize({106.0, 10.0});
    EXPECT_DOUBLE_EQ(window->fittingContentHeight(), tenPointLine + 40.0);
}

TEST_F(SimWidgetsTest, ButtonClicksOnlyWhenShownAndEnabled)
{
    int clicks = 0;
    auto window = widgets.makeWindow({200.0, 200.0}, {});
    auto stack = widgets.makeStack(platform::StackOrientation::vertical);
    auto button = widgets.makeButton("Go", [&] { ++clicks; });
    stack->addArrangedView(*button);
    window->setContent(*stack, 0.0);
    SimButton& simButton = as<SimButton>(button);

    EXPECT_FALSE(simButton.click()) << "window not visible";
    window->show();
    EXPECT_TRUE(simButton.click());
    button->setEnabled(false);
    EXPECT_FALSE(simButton.click());
    button->setEnabled(true);
    stack->setHidden(true);
    EXPECT_FALSE(simButton.click()) << "inside a hidden stack";
    stack->setHidden(false);
    button->setAction({});
    EXPECT_TRUE(simButton.click()) << "a button without action still clicks";
    // Two clicks went through, but the second came after the action was removed, and the refused
    // clicks ran nothing.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SimWidgetsTest, CloseOrdersOutThenTellsTheWillCloseCallbackOnce)
{
    auto window = widgets.makeWindow({200.0, 200.0}, platform::WindowStyle{.closable = true});
    // Holds one entry per callback, so its size counts the calls while its values tell whether the
    // window was still visible.
    std::vector<bool> visibleDuringCallback;
    window->setOnWillClose([&] {
        visibleDuringCallback.push_back(window->isVisible());
        // Closing again from within the callback must neither recurse nor add to closeCount(),
        // which is checked to be 1 below.
        window->close(); // the same close, not a second one
    });
    window->show();
    window->makeKeyAndOrderFront();
    EXPECT_TRUE(as<SimWindow>(window).isKey());
    window->close();
    EXPECT_EQ(visibleDuringCallback, std::vector<bool>{false}) << "already off screen when told";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(as<SimWindow>(window).isKey());
    EXPECT_EQ(as<SimWindow>(window).closeCount(), 1);

    EXPECT_FALSE(as<SimWindow>(window).clickCloseButton()) << "not visible";
    window->show();
    EXPECT_TRUE(as<SimWindow>(window).clickCloseButton());
    // The guard against a nested close lasts for one close only: after being shown again, the
    // window reports its next close as usual.
    EXPECT_EQ(visibleDuringCallback.size(), 2u);

    auto fixed = widgets.makeWindow({200.0, 200.0}, platform::WindowStyle{.closable = false});
    fixed->show();
    EXPECT_FALSE(as<SimWindow>(fixed).clickCloseButton());
    EXPECT_TRUE(fixed->isVisible());
}

TEST_F(SimWidgetsTest, DescribesWhatAVisibleWindowShows)
{
    auto window = widgets.makeWindow({200.0, 100.0}, {});
    window->setTitle("Demo");
    auto root = widgets.makeStack(platform::StackOrientation::vertical);
    auto heading = widgets.makeLabel("Heading");
    auto hidden = widgets.makeLabel("Secret");
    auto row = widgets.makeStack(platform::StackOrientation::horizontal);
    auto ok = widgets.makeButton("OK", {});
    auto cancel = widgets.makeButton("Cancel", {});
    root->addArrangedView(*heading);
    root->addArrangedView(*hidden);
    root->addArrangedView(*row);
    row->addArrangedView(*ok);
    row->addArrangedView(*cancel);
    hidden->setHidden(true);
    cancel->setEnabled(false);
    window->setContent(*root, 10.0);

    EXPECT_TRUE(as<SimWindow>(window).shownContent().empty());
    window->show();
    EXPECT_EQ(as<SimWindow>(window).shownContent(),
              (std::vector<std::string>{"Heading", "[OK]", "[Cancel] (disabled)"}));
    // Indentation follows nesting: the heading in the root stack gets two spaces, the buttons in
    // the inner row four. The hidden label leaves no line at all.
    EXPECT_EQ(as<SimWindow>(window).describe(), "window \"Demo\" 200x100 visible\n"
                                                "  Heading\n"
                                                "    [OK]\n"
                                                "    [Cancel] (disabled)\n");
}

TEST_F(SimWidgetsTest, DestroyedViewsLeaveTheirContainersAndWindowsTheRegistry)
{
    auto window = widgets.makeWindow({200.0, 100.0}, {});
    window->setTitle("First");
    auto root = widgets.makeStack(platform::StackOrientation::vertical);
    auto label = widgets.makeLabel("gone soon");
    root->addArrangedView(*label);
    window->setContent(*root, 0.0);
    window->show();
    // The stack holds a reference to a view it does not own, so the view has to take itself out
    // when destroyed, or the calls below would reach a dead object.
    label.reset();
    EXPECT_TRUE(as<SimStackView>(root).arrangedViews().empty());
    EXPECT_TRUE(as<SimWindow>(window).shownContent().empty());
    root.reset();
    EXPECT_EQ(as<SimWindow>(window).content(), nullptr);

    // Windows are looked up by title; the result is the very window created above, or null when no
    // title matches.
    EXPECT_EQ(widgets.window("First"), &as<SimWindow>(window));
    EXPECT_EQ(widgets.window("Second"), nullptr);
    window.reset();
    EXPECT_TRUE(widgets.windows().empty());
}

} // namespace
