// The real setup window controller over the Qt widgets: what the user sees
// in each state, and how the window's size follows it.
#include "setup/SetupWindowController.h"

#include "WaitUntil.h"
#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/DesktopWidgets.h"
#include "platform/linux/widgets/WidgetWindow.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBundle.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimWorkspace.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumeno;
using Displays = SetupState::Displays;
using lumeno::testing::waitUntil;
using Texts = std::vector<std::string>;

// Read down the list, the three flags turn true from left to right. permissionMissing and
// serviceMissing have the same flags and differ only in the displays value, so that value alone
// must change what the window shows.
constexpr SetupState notInstalled{false, false, false, Displays::checking};
constexpr SetupState permissionMissing{true, false, false, Displays::available};
constexpr SetupState serviceMissing{true, false, false, Displays::serviceUnavailable};
constexpr SetupState tapNotRunning{true, true, false, Displays::available};
constexpr SetupState checkingDisplays{true, true, true, Displays::checking};
constexpr SetupState noDisplay{true, true, true, Displays::unavailable};
constexpr SetupState ready{true, true, true, Displays::available};

// Together with the margin this bounds every label and button. Their left edge is at least 24 and
// their right edge at most 560 - 24 = 536.
constexpr int contentWidth = 560;
constexpr int margin = 24;

// A label or button the user can see, with where it is drawn.
struct Shown {
    // For a button this is the decorated form built by shown(), with brackets and perhaps "
    // (disabled)", not the bare title.
    std::string text;
    QRect frame; // in the window's coordinates
    // Not owned. It belongs to the window's widget tree and lets a test ask for more than the
    // text, such as the height a label needs.
    QWidget* widget;
};

// Widgets and fonts are the real Qt ones, while the queue, application, workspace, bundle and
// translations are simulated. Each test gets a fresh set with its own controller, so no window
// state passes from one test to the next.
class SetupWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<SetupWindowController> makeController()
    {
        return std::make_unique<SetupWindowController>(SetupWindowController::Facilities{
            {mainQueue, widgets, fonts, localization, application}, workspace, bundle});
    }

    // Throws std::bad_cast if the controller's window is not a Qt one, which fails the test at
    // once.
    platform::WidgetWindow& window() { return dynamic_cast<platform::WidgetWindow&>(controller->window()); }
    QWidget& frame() { return window().widget(); }

    // What the window shows, top to bottom: labels by their text, buttons as
    // "[Title]", "[Title] (disabled)" when they cannot be clicked.
    std::vector<Shown> shown()
    {
        std::vector<Shown> items;
        for (QWidget* widget : frame().findChildren<QWidget*>()) {
            // Asks whether the widget would show if the window did, so views in hidden sections
            // are left out without the answer depending on the window being open.
            if (!widget->isVisibleTo(&frame())) {
                continue;
            }
            // A widget's own position is relative to its parent. Mapping it to the window makes
            // views from different nested stacks comparable.
            const QRect where(widget->mapTo(&frame(), QPoint(0, 0)), widget->size());
            // Containers and other widgets match neither cast and are left out of the list.
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                items.push_back({label->text().toStdString(), where, widget});
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                items.push_back({"[" + button->text().toStdString() + "]" + (button->isEnabled() ? "" : " (disabled)"),
                                 where, widget});
            }
        }
        // Gives reading order: by top edge, then from left to right within a row. Two buttons that
        // share a top, one at x = 24 and one at x = 200, come out in that order.
        std::stable_sort(items.begin(), items.end(), [](const Shown& a, const Shown& b) {
            return a.frame.top() != b.frame.top() ? a.frame.top() < b.frame.top() : a.frame.left() < b.frame.left();
        });
        return items;
    }

    Texts shownTexts()
    {
        Texts texts;
        for (const Shown& item : shown()) {
            texts.push_back(item.text);
        }
        return texts;
    }

    // The content fills the window exactly: the lowest thing shown ends one
    // margin above the bottom edge.
    bool fitsExactly()
    {
        const auto items = shown();
        // With nothing shown there is no bottom edge to measure, so waitUntil goes on polling.
        if (items.empty()) {
            return false;
        }
        int bottom = 0;
        for (const Shown& item : items) {
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. An item at top
            // 100 with height 20 has bottom() 119 and ends at 120, so the window must be 120 + 24
            // = 144 high.
            bottom = std::max(bottom, item.frame.bottom() + 1);
        }
        // Equality catches both a window that cuts its content off and one that stayed too tall
        // after a section was hidden.
        return bottom + margin == frame().height();
    }

    // Shows the window in `state` and waits until Qt has laid it out.
    void showIn(const SetupState& state)
    {
        // May be called again while the window is open, which is how tests move from one state to
        // the next.
        controller->render(state);
        controller->show(false);
        // ASSERT_TRUE returns from this helper only. The failure is recorded, but the calling test
        // carries on with its next line.
        ASSERT_TRUE(waitUntil([this] { return fitsExactly(); }))
            << "content bottom does not meet the margin; window height " << frame().height();
    }

    // Finds a button by its present title, hidden ones included. Titles can change on a click, so
    // tests look the button up again each time. With no match it records a failure and returns
    // null.
    QPushButton* button(const char* title)
    {
        for (QPushButton* candidate : frame().findChildren<QPushButton*>()) {
            if (candidate->text() == QString::fromUtf8(title)) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no button " << title;
        return nullptr;
    }

    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    platform::QtFonts fonts;
    platform::DesktopWidgets widgets{fonts};
    sim::SimLocalization localization;
    sim::SimApplication application;
    sim::SimWorkspace workspace;
    // The second value is the path that the Show in Finder test expects to be revealed.
    sim::SimBundle bundle{"org.lumeno.Lumeno", "/home/someone/Downloads/lumeno"};
    // Must stay last. makeController uses the members above, which are built in the order they are
    // declared, and the controller is destroyed before them.
    std::unique_ptr<SetupWindowController> controller = makeController();
};

TEST_F(SetupWindowTest, EachStateShowsItsSectionsAndTheWindowFitsThemExactly)
{
    const struct {
        const char* name;
        SetupState state;
        // Compared as a whole, so a missing, extra, disabled or reordered item fails the case.
        Texts expected;
    } cases[] = {
        {"not installed",
         notInstalled,
         {"Set Up Lumeno", "Install Lumeno", "Move Lumeno to Applications, then quit and reopen it.", "[Show in Finder]",
          "Allow Accessibility Access", "Allow access to control display brightness with your keyboard.",
          "[Open System Settings] (disabled)", "[Close]"}},
        {"permission missing",
         permissionMissing,
         {"Set Up Lumeno", "Allow Accessibility Access", "Allow access to control display brightness with your keyboard.",
          "[Open System Settings]", "[Permission Help]", "[Check Again]", "[Close]"}},
        {"service missing",
         serviceMissing,
         {"Set Up Lumeno", "Allow Accessibility Access", "Allow access to control display brightness with your keyboard.",
          "[Open System Settings]", "Brightness Control Unavailable",
          "Brightness control isn\u2019t available. Check for updates from the menu bar.", "[Check Again]",
          "[Close]"}},
        {"tap not running",
         tapNotRunning,
         {"Set Up Lumeno", "Accessibility Access Allowed", "[Open System Settings]", "Brightness Keys Not Ready",
          "Quit and reopen Lumeno. If needed, follow Permission Help below.", "[Permission Help]", "[Check Again]",
          "[Close]"}},
        {"checking displays",
         checkingDisplays,
         {"Set Up Lumeno", "Checking Displays\u2026", "Checking connected displays\u2026", "[Check Again]", "[Close]"}},
        {"no display",
         noDisplay,
         {"Set Up Lumeno", "No Supported Display Available",
          "Connect and wake a supported display, then click Check Again.", "[Check Again]", "[Close]"}},
        {"ready", ready, {"Ready to Sync Brightness", "[Close]"}},
    };
    // All cases run through the same window, so each one also checks that the sections of the
    // state before it are gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showIn(c.state);
        EXPECT_EQ(shownTexts(), c.expected);
        EXPECT_EQ(frame().width(), contentWidth);
        EXPECT_EQ(window().contentSize().width, contentWidth);
        // Nothing overlaps, and no wrapped text is cut off.
        const auto items = shown();
        // Items are sorted by top edge, so each is compared with the one before it. An equal top
        // means the same row. Otherwise it must start below the last pixel row of its neighbour:
        // after top 24 and height 16, bottom() is 39 and 40 is the first allowed top.
        for (std::size_t index = 1; index < items.size(); ++index) {
            const bool sideBySide = items[index].frame.top() == items[index - 1].frame.top();
            EXPECT_TRUE(sideBySide || items[index].frame.top() > items[index - 1].frame.bottom())
                << items[index].text << " overlaps " << items[index - 1].text;
        }
        for (const Shown& item : items) {
            EXPECT_GE(item.frame.left(), margin) << item.text;
            EXPECT_LE(item.frame.right() + 1, contentWidth - margin) << item.text;
            if (auto* label = qobject_cast<QLabel*>(item.widget); label && label->wordWrap()) {
                // heightForWidth gives the height the wrapped text needs at the label's actual
                // width. A smaller label would hide its last lines.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << item.text;
            }
        }
    }
}

TEST_F(SetupWindowTest, HiddenSectionsTakeNoHeight)
{
    showIn(ready);
    const int readyHeight = frame().height();
    const auto items = shown();
    // Guards the two index accesses below, since a fatal failure leaves the test here.
    ASSERT_EQ(items.size(), 2u);
    // Only the summary and the button row: two margins, one gap of 20.
    EXPECT_EQ(readyHeight, margin + items[0].frame.height() + 20 + items[1].frame.height() + margin);

    // Going to a taller state and back shows that the window also shrinks, down to exactly the
    // height it had before.
    showIn(notInstalled);
    EXPECT_GT(frame().height(), readyHeight);
    showIn(ready);
    EXPECT_EQ(frame().height(), readyHeight);
}

TEST_F(SetupWindowTest, HeightFollowsTheLengthOfTheText)
{
    showIn(noDisplay);
    const int shortHeight = frame().height();

    std::string longDetail;
    for (int sentence = 0; sentence < 8; ++sentence) {
        longDetail += "Connect and wake a supported display, then click Check Again. ";
    }
    // Translations are keyed by the English text. The window is still open, so the longer wording
    // can only appear because showIn renders again.
    localization.addTranslation("Connect and wake a supported display, then click Check Again.", longDetail);
    showIn(noDisplay);
    const int longHeight = frame().height();
    EXPECT_GT(longHeight, shortHeight + 40) << "eight sentences should need several more lines";
    EXPECT_EQ(frame().width(), contentWidth);

    // Maps the text to itself, which brings back the first wording.
    localization.addTranslation("Connect and wake a supported display, then click Check Again.",
                                "Connect and wake a supported display, then click Check Again.");
    showIn(noDisplay);
    EXPECT_EQ(frame().height(), shortHeight);
}

TEST_F(SetupWindowTest, PermissionHelpGrowsAndShrinksTheWindowAtTheSameWidth)
{
    showIn(tapNotRunning);
    const int closedHeight = frame().height();

    button("Permission Help")->click();
    // fitsExactly alone could still be true for the layout from before the click, so the wait also
    // asks for a greater height.
    ASSERT_TRUE(waitUntil([&] { return fitsExactly() && frame().height() > closedHeight; }));
    const Texts withHelp = shownTexts();
    EXPECT_NE(std::find(withHelp.begin(), withHelp.end(), "[Hide Help]"), withHelp.end());
    EXPECT_EQ(frame().width(), contentWidth);

    button("Hide Help")->click();
    ASSERT_TRUE(waitUntil([&] { return fitsExactly() && frame().height() == closedHeight; }));
}

TEST_F(SetupWindowTest, ClosingDeliversWillCloseOnceTheWindowIsOffScreenAndItCanBeShownAgain)
{
    // Gets one entry for each callback, true if the window was still on screen. The size therefore
    // tells how often it ran and the value tells when.
    std::vector<bool> visibleAtWillClose;
    controller->onClose = [this, &visibleAtWillClose] {
        visibleAtWillClose.push_back(frame().isVisible() || controller->window().isVisible());
    };

    const struct {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        // What the frame's close box does: Qt asks the window to close.
        {"close box", [this] { frame().close(); }},
        {"Close button", [this] { button("Close")->click(); }},
        {"program", [this] { controller->closeSetup(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The record is shared by the three ways of closing, so it starts empty for each. showIn
        // then reopens the window that the previous way closed.
        visibleAtWillClose.clear();
        showIn(checkingDisplays);
        ASSERT_TRUE(frame().isVisible());

        way.close();
        // Checked before any event is processed: by the time the close call returns, the callback
        // has run exactly once, with the window already hidden.
        EXPECT_EQ(visibleAtWillClose, std::vector<bool>{false});
        EXPECT_FALSE(controller->window().isVisible());
        // Nothing else arrives later from the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(visibleAtWillClose.size(), 1u);
    }

    // The same window, with the same content, comes back.
    showIn(noDisplay);
    EXPECT_TRUE(controller->window().isVisible());
    EXPECT_EQ(shownTexts().front(), "Set Up Lumeno");
}

TEST_F(SetupWindowTest, IsCentredOnceOnItsScreen)
{
    showIn(ready);
    const QRect screen = frame().screen()->availableGeometry();
    // On a free area of 1280 by 800 at the origin, a window of 560 by 400 belongs at (360, 200).
    const QPoint centred = screen.topLeft() + QPoint((screen.width() - frame().width()) / 2,
                                                     (screen.height() - frame().height()) / 2);
    // manhattanLength adds the horizontal and vertical distances, so the two pixels of tolerance,
    // which cover rounding, are shared by both directions.
    EXPECT_LE((frame().pos() - centred).manhattanLength(), 2);

    // Moved by the user, it stays where they put it.
    frame().move(frame().pos() + QPoint(40, 30));
    const QPoint moved = frame().pos();
    // This state is taller than the first, so the window is resized as well as shown again, and
    // its top left corner must still not move.
    showIn(notInstalled);
    EXPECT_EQ(frame().pos(), moved);
}

TEST_F(SetupWindowTest, FontsAndColoursFollowWhatTheControllerAsks)
{
    showIn(notInstalled);
    const auto label = [this](const char* text) {
        for (QLabel* candidate : frame().findChildren<QLabel*>()) {
            if (candidate->text() == QString::fromUtf8(text)) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no label " << text;
        // The cast gives both returns the type QLabel*. With a bare nullptr the lambda's return
        // type could not be deduced.
        return static_cast<QLabel*>(nullptr);
    };
    EXPECT_DOUBLE_EQ(label("Set Up Lumeno")->font().pointSizeF(), 20.0);
    EXPECT_EQ(label("Set Up Lumeno")->font().weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(label("Install Lumeno")->font().pointSizeF(), fonts.systemFontSize());
    EXPECT_EQ(label("Install Lumeno")->font().weight(), QFont::DemiBold);
    // Compares palette roles, not colours, so the check holds under whatever theme the desktop
    // uses.
    EXPECT_EQ(label("Move Lumeno to Applications, then quit and reopen it.")->foregroundRole(),
              QPalette::PlaceholderText);
    EXPECT_EQ(label("Set Up Lumeno")->foregroundRole(), QPalette::WindowText);
    EXPECT_FALSE(button("Open System Settings")->isFlat());

    showIn(tapNotRunning);
    EXPECT_TRUE(button("Permission Help")->isFlat());
}

TEST_F(SetupWindowTest, ShowInFinderRevealsTheRunningProgram)
{
    showIn(notInstalled);
    button("Show in Finder")->click();
    // The whole list is compared, so one click must reveal exactly one file.
    EXPECT_EQ(workspace.revealedFiles(), std::vector<std::string>{"/home/someone/Downloads/lumeno"});
}

} // namespace
