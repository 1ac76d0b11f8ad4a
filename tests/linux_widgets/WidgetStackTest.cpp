// Stacks, labels and windows on Qt Widgets on their own: space for hidden
// views, alignment, and views destroyed in any order.
#include "WaitUntil.h"
#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/DesktopWidgets.h"
#include "platform/linux/widgets/WidgetView.h"
#include "platform/linux/widgets/WidgetWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace lumeno::platform;
using lumeno::testing::waitUntil;

// Goes from the toolkit-neutral interface to the Qt widget behind it. The reference is good only
// as long as the view exists.
QWidget& widgetOf(View& view)
{
    return WidgetView::from(view)->widget();
}

// A shown window 400 points wide whose root is `root`, laid out.
class ShownWindow {
public:
    explicit ShownWindow(View& root) : window(Size{400, 300}, WindowStyle{.titled = true, .closable = true})
    {
        // The second argument is the margin around the root. It leaves the stack 400 - 2 * 10 =
        // 380 wide, the width the alignment test counts on.
        window.setContent(root, 10);
        // The fitting height can be asked for only once the content is in, so the 300 given at
        // construction is just a start value.
        window.setContentSize(Size{400, window.fittingContentHeight()});
        window.show();
    }

    WidgetWindow window;
};

// Runs the event loop until `view` sits at `y`; answers where it sits then.
int settledTop(View& view, int y)
{
    // The result of the wait is dropped on purpose. After a timeout the caller compares the real
    // position and its failure message shows that number.
    QWidget& widget = widgetOf(view);
    waitUntil([&] { return widget.pos().y() == y; }, std::chrono::milliseconds(500));
    return widget.pos().y();
}

TEST(WidgetStack, HiddenViewsTakeNoSpaceOnlyInADetachingStack)
{
    const struct {
        bool detaches;
        bool lastMovesUp;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detaches ? "detaching" : "keeping places");
        QtFonts fonts;
        DesktopWidgets widgets{fonts};
        auto first = widgets.makeLabel("first");
        auto middle = widgets.makeLabel("middle");
        auto last = widgets.makeLabel("last");
        auto stack = widgets.makeStack(StackOrientation::vertical);
        stack->setSpacing(12);
        stack->setDetachesHiddenViews(c.detaches);
        // The casts give the braced list a single element type, View*, which the loop needs to
        // deduce it.
        for (View* view : {static_cast<View*>(first.get()), static_cast<View*>(middle.get()),
                           static_cast<View*>(last.get())}) {
            stack->addArrangedView(*view);
        }
        ShownWindow shown(*stack);
        // One row is a label's height plus the spacing. With labels 17 high the step is 29, so the
        // third label starts at 58, or at 29 once the middle one gives up its place.
        const int lineStep = widgetOf(*middle).height() + 12;
        const int lastTop = settledTop(*last, 2 * lineStep);
        ASSERT_EQ(lastTop, 2 * lineStep);
        const double fullHeight = shown.window.fittingContentHeight();

        middle->setHidden(true);
        EXPECT_TRUE(middle->isHidden());
        EXPECT_FALSE(widgetOf(*middle).isVisible());
        const int expectedTop = c.lastMovesUp ? lineStep : 2 * lineStep;
        EXPECT_EQ(settledTop(*last, expectedTop), expectedTop);
        // In a detaching stack the window loses the label and one gap together. Otherwise its
        // fitting height must not change at all.
        EXPECT_EQ(shown.window.fittingContentHeight(), c.lastMovesUp ? fullHeight - lineStep : fullHeight);
    }
}

TEST(WidgetStack, PlacesNarrowViewsByItsAlignmentAndMatchedOnesAcrossItsWidth)
{
    const struct {
        StackAlignment alignment;
        bool matched;
        // -2 stands for the right edge. Values from 0 up are the expected x itself, as the switch
        // below reads them.
        int expectedLeft; // -1: centred
    } cases[] = {
        {StackAlignment::leading, false, 0},
        {StackAlignment::centre, false, -1},
        {StackAlignment::trailing, false, -2},
        {StackAlignment::trailing, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + c.matched);
        QtFonts fonts;
        DesktopWidgets widgets{fonts};
        auto label = widgets.makeLabel("short");
        auto stack = widgets.makeStack(StackOrientation::vertical);
        stack->setAlignment(c.alignment);
        stack->addArrangedView(*label);
        if (c.matched) {
            stack->matchWidth(*label);
        }
        ShownWindow shown(*stack);
        QWidget& widget = widgetOf(*label);
        const int stackWidth = 400 - 2 * 10;
        ASSERT_TRUE(waitUntil([&] { return widgetOf(*stack).width() == stackWidth; }));
        if (c.matched) {
            EXPECT_EQ(widget.width(), stackWidth);
        } else {
            // A label that filled the stack would pass for every alignment, so it must first be
            // clearly narrower.
            EXPECT_LT(widget.width(), stackWidth / 2);
        }
        const int left = widget.pos().x();
        switch (c.expectedLeft) {
        case -1:
            // One pixel is allowed for integer halves. A label 33 wide in 380 sits at 173, and 173
            // + 16 - 190 is -1.
            EXPECT_LE(std::abs(left + widget.width() / 2 - stackWidth / 2), 1);
            break;
        case -2:
            EXPECT_EQ(left + widget.width(), stackWidth);
            break;
        default:
            EXPECT_EQ(left, c.expectedLeft);
        }
    }
}

TEST(WidgetStack, AViewAddedElsewhereLeavesItsFirstStack)
{
    QtFonts fonts;
    DesktopWidgets widgets{fonts};
    auto label = widgets.makeLabel("moving");
    auto first = widgets.makeStack(StackOrientation::vertical);
    auto second = widgets.makeStack(StackOrientation::horizontal);
    first->addArrangedView(*label);
    second->addArrangedView(*label);
    EXPECT_EQ(widgetOf(*label).parentWidget(), &widgetOf(*second));
    EXPECT_EQ(widgetOf(*first).layout()->indexOf(&widgetOf(*label)), -1);
    // A stack never takes itself or a stack around it.
    second->addArrangedView(*second);
    // This nesting is allowed, and it makes the next call an attempt to close a ring. That call
    // must be refused, so the outer stack still has no parent at the end.
    first->addArrangedView(*second);
    second->addArrangedView(*first);
    EXPECT_EQ(widgetOf(*first).parentWidget(), nullptr);
}

// The program owns every view and ends them in whatever order its members
// go; Qt's parents must never delete a widget a second time (AddressSanitizer
// watches these), and a view left on its own never pops up as a window.
TEST(WidgetStack, ViewsContainersAndWindowsEndInAnyOrder)
{
    enum class First { label, stack, window };
    // Each round builds the same tree, a window with a root stack holding a label and an inner
    // stack with a button, and destroys a different part first. The rest goes at the end of the
    // round.
    for (const First first : {First::label, First::stack, First::window}) {
        SCOPED_TRACE(static_cast<int>(first));
        QtFonts fonts;
        DesktopWidgets widgets{fonts};
        auto label = widgets.makeWrappingLabel("text");
        auto button = widgets.makeButton("Button", {});
        auto inner = widgets.makeStack(StackOrientation::horizontal);
        auto root = widgets.makeStack(StackOrientation::vertical);
        inner->addArrangedView(*button);
        root->addArrangedView(*label);
        root->addArrangedView(*inner);
        auto window = widgets.makeWindow(Size{300, 200}, WindowStyle{});
        window->setContent(*root, 8);
        window->show();

        switch (first) {
        case First::label:
            label.reset();
            EXPECT_EQ(widgetOf(*root).layout()->count(), 2); // the inner stack and the trailing space
            break;
        case First::stack:
            // The children must be let go, not deleted with their container, because their owners
            // here still hold them. The window is left without content, so its fitting height
            // drops to zero.
            root.reset();
            EXPECT_EQ(widgetOf(*label).parentWidget(), nullptr);
            EXPECT_EQ(widgetOf(*inner).parentWidget(), nullptr);
            EXPECT_EQ(window->fittingContentHeight(), 0.0);
            break;
        case First::window:
            window.reset();
            EXPECT_EQ(widgetOf(*root).parentWidget(), nullptr);
            break;
        }
        const auto topLevels = QApplication::topLevelWidgets();
        for (View* orphan : {static_cast<View*>(label.get()), static_cast<View*>(root.get()),
                             static_cast<View*>(inner.get())}) {
            // Skips the view that was destroyed and those still inside a parent. That leaves the
            // label and the inner stack once the root is gone, the root once the window is gone,
            // and nothing in the label round.
            if (orphan == nullptr || widgetOf(*orphan).parentWidget() != nullptr) {
                continue;
            }
            // Showing a QWidget that has no parent would normally open it as a window of its own,
            // so unhiding an orphan must not reach the screen.
            orphan->setHidden(false);
            EXPECT_FALSE(widgetOf(*orphan).isVisible());
        }
    }
}

TEST(WidgetLabel, ShowsTextAsWrittenNeverAsMarkup)
{
    QtFonts fonts;
    DesktopWidgets widgets{fonts};
    auto label = widgets.makeWrappingLabel("<b>not bold</b> & <a href=\"x\">no link</a>");
    // The static cast is unchecked and relies on the label view being backed by a QLabel.
    auto& qtLabel = static_cast<QLabel&>(widgetOf(*label));
    EXPECT_EQ(qtLabel.textFormat(), Qt::PlainText);
    EXPECT_EQ(qtLabel.text(), QStringLiteral("<b>not bold</b> & <a href=\"x\">no link</a>"));
}

TEST(WidgetButton, ClicksRunTheActionOnlyWhenEnabled)
{
    QtFonts fonts;
    DesktopWidgets widgets{fonts};
    int clicks = 0;
    auto button = widgets.makeButton("R&D", [&clicks] { ++clicks; });
    auto& qtButton = static_cast<QAbstractButton&>(widgetOf(*button));
    // An ampersand is part of the title, not a keyboard mnemonic.
    EXPECT_EQ(qtButton.text(), QStringLiteral("R&&D"));
    // The first click adds 1, the disabled one nothing and the last one 10, which makes 11. If the
    // disabled click counted, or the old action still ran beside the new one, the sum would be 12.
    qtButton.click();
    button->setEnabled(false);
    qtButton.click();
    button->setEnabled(true);
    button->setAction([&clicks] { clicks += 10; });
    qtButton.click();
    EXPECT_EQ(clicks, 11);
}

} // namespace
