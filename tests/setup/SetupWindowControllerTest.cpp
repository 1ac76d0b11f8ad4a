/*
 * Drives the setup window through simulated widgets and checks what a user would see and could
 * click in each setup state. A test hands a state to render(), opens the window with show(), whose
 * flag permits the usage hint, and then reads texts, visibility and height back from the widget
 * tree. Views are found by their position, so adding or moving one in the controller shifts the
 * indices used here. The simulated services belong to the fixture and outlast a controller, which
 * recreate() replaces when a case needs a fresh start.
 */
#include "setup/SetupWindowController.h"

#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBundle.h"
#include "platform/sim/SimButton.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimLabel.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimStackView.h"
#include "platform/sim/SimWidgets.h"
#include "platform/sim/SimWindow.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumeno;
using Displays = SetupState::Displays;
using sim::SimButton;
using sim::SimLabel;
using sim::SimStackView;
using sim::SimWindow;
using Texts = std::vector<std::string>;

// The values are, in order: installed, accessibility trusted, key tap active, and the state of the
// displays. An optional fifth holds the lines that explain why no display can be controlled.
constexpr SetupState notInstalled{false, false, false, Displays::checking};
constexpr SetupState permissionMissing{true, false, false, Displays::available};
constexpr SetupState serviceMissing{true, false, false, Displays::serviceUnavailable};
constexpr SetupState tapNotRunning{true, true, false, Displays::available};
constexpr SetupState checkingDisplays{true, true, true, Displays::checking};
constexpr SetupState noDisplay{true, true, true, Displays::unavailable};
constexpr SetupState ready{true, true, true, Displays::available};

// What the display service says of the displays it cannot control; a state
// with displays keeps nothing of it.
const std::vector<std::string> displayFaults = {
    "intel_backlight: cannot read brightness (max_brightness is 0)",
    "card0-DP-1: cannot read brightness (the monitor does not answer DDC/CI)"};
// Reads displayFaults, which is set up at run time, so this is const rather than constexpr and
// must stay below that vector.
const SetupState noDisplayFound{true, true, true, Displays::unavailable, displayFaults};
// The heading and then one line per fault, with no newline at the end. The lines repeat
// displayFaults word for word, so both have to change together.
constexpr const char* foundText = "What Lumeno found:\n"
                                  "intel_backlight: cannot read brightness (max_brightness is 0)\n"
                                  "card0-DP-1: cannot read brightness (the monitor does not answer DDC/CI)";

// The English texts double as the keys of the string table, as the translation test below shows.
// New wording in the controller has to be repeated here and in that test's list.
constexpr const char* permissionDetailText = "Allow access to control display brightness with your keyboard.";
constexpr const char* recoveryText =
    "Remove Lumeno from the permission list. Add it again from Applications, then turn it on.";
constexpr const char* usageText = "Press a brightness key to adjust your displays. Lumeno runs in the menu bar.";

// Finds an arranged view by position, and stops the test program at once if
// the window is not built the way the tests expect.
template <class T>
T& arranged(const SimStackView& stack, std::size_t index)
{
    T* view = stack.arrangedAt<T>(index);
    if (view == nullptr) {
        ADD_FAILURE() << "no view of the expected kind at position " << index;
        // ADD_FAILURE() records the problem and carries on, but a reference needs a view to refer
        // to. ASSERT macros are no help here, as they return without a value.
        std::abort();
    }
    return *view;
}

class SetupWindowControllerTest : public testing::Test {
protected:
    // Passes the fixture's own simulators, so a later controller meets the same translations,
    // workspace and application as the one before it.
    std::unique_ptr<SetupWindowController> makeController()
    {
        return std::make_unique<SetupWindowController>(SetupWindowController::Facilities{
            {mainQueue, widgets, fonts, localization, application}, workspace, bundle});
    }

    // Starts over with a new controller, as on the first showing.
    void recreate()
    {
        // The old controller goes first. Assigning directly would build the new one while the old
        // one still exists.
        controller.reset();
        controller = makeController();
    }

    // The accessors look their view up on each call instead of keeping a reference, so they remain
    // right after recreate(). A window of another kind makes the cast throw and fails the test.
    SimWindow& window() { return dynamic_cast<SimWindow&>(controller->window()); }
    SimStackView& root() { return *window().content()->as<SimStackView>(); }

    // The root stack, top to bottom.
    SimLabel& summary() { return arranged<SimLabel>(root(), 0); }
    SimStackView& installationSection() { return arranged<SimStackView>(root(), 1); }
    SimStackView& permissionSection() { return arranged<SimStackView>(root(), 2); }
    SimStackView& keySection() { return arranged<SimStackView>(root(), 3); }
    SimLabel& usageHint() { return arranged<SimLabel>(root(), 4); }
    SimButton& recoveryButton() { return arranged<SimButton>(root(), 5); }
    SimLabel& recovery() { return arranged<SimLabel>(root(), 6); }
    SimStackView& buttonRow() { return arranged<SimStackView>(root(), 7); }

    // Each section: status, detail, then its button if it has one.
    static SimLabel& status(SimStackView& section) { return arranged<SimLabel>(section, 0); }
    static SimLabel& detail(SimStackView& section) { return arranged<SimLabel>(section, 1); }
    SimButton& showInFinderButton() { return arranged<SimButton>(installationSection(), 2); }
    SimButton& settingsButton() { return arranged<SimButton>(permissionSection(), 2); }
    SimButton& checkAgainButton() { return arranged<SimButton>(buttonRow(), 0); }
    SimButton& closeButton() { return arranged<SimButton>(buttonRow(), 1); }

    // Compared with fittingContentHeight() to prove that the window was resized to its visible
    // content, and with earlier values to prove that it grew or shrank.
    double height() { return window().contentSize().height; }

    // The order of these members matters: the main queue is built on the scheduler and the widgets
    // on the fonts, so each has to follow what it uses.
    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    sim::SimFonts fonts;
    sim::SimWidgets widgets{fonts};
    sim::SimLocalization localization;
    sim::SimApplication application;
    sim::SimWorkspace workspace;
    // The path lies outside Applications, yet states with installed set to true still show as
    // installed: the window believes the state it is given, not the bundle's location.
    sim::SimBundle bundle{"org.lumeno.Lumeno", "/Users/someone/Downloads/Lumeno.app"};
    // Stays last: makeController() uses the members above, and since members are destroyed in
    // reverse order, the controller goes before the services it refers to.
    std::unique_ptr<SetupWindowController> controller = makeController();
};

// Nothing is rendered or shown here, so these expectations describe what the constructor alone
// sets up, including the starting size of 560 by 640 that later renders shrink or grow to fit.
TEST_F(SetupWindowControllerTest, BuildsTheWindowAndItsContentInOrder)
{
    EXPECT_EQ(window().title(), "Lumeno Setup");
    EXPECT_EQ(window().style(),
              (platform::WindowStyle{.titled = true, .closable = true, .miniaturizable = true, .resizable = false}));
    EXPECT_EQ(window().contentSize(), (platform::Size{560.0, 640.0}));
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().centerCount(), 1);
    EXPECT_EQ(widgets.window("Lumeno Setup"), &window());

    EXPECT_DOUBLE_EQ(window().contentMargin(), 24.0);
    EXPECT_EQ(root().orientation(), platform::StackOrientation::vertical);
    EXPECT_EQ(root().alignment(), platform::StackAlignment::leading);
    EXPECT_DOUBLE_EQ(root().spacing(), 20.0);
    EXPECT_TRUE(root().detachesHiddenViews());
    ASSERT_EQ(root().arrangedViews().size(), 8u);
    // Leading alignment alone would leave views at their own width; each direct child is tied to
    // the width of the root stack instead.
    for (const sim::SimView* view : root().arrangedViews()) {
        EXPECT_TRUE(root().matchesWidth(*view));
    }

    EXPECT_EQ(summary().font(),
              (platform::Font{platform::Font::Family::system, 20.0, platform::Font::Weight::semibold}));
    EXPECT_FALSE(summary().wraps());

    const platform::Font statusFont{platform::Font::Family::system, 13.0, platform::Font::Weight::semibold};
    struct Section {
        const char* name;
        SimStackView& stack;
        // Counts the arranged views, hidden ones included, because hiding a view does not take it
        // out of the list or change the positions after it.
        std::size_t views;
    };
    const Section sections[] = {
        {"installation", installationSection(), 3},
        {"permission", permissionSection(), 3},
        // Status, detail, what was found wrong with the displays, and the
        // platform's help and buttons (all three hidden).
        {"key", keySection(), 5},
    };
    for (const Section& section : sections) {
        SCOPED_TRACE(section.name);
        EXPECT_EQ(section.stack.orientation(), platform::StackOrientation::vertical);
        EXPECT_EQ(section.stack.alignment(), platform::StackAlignment::leading);
        EXPECT_DOUBLE_EQ(section.stack.spacing(), 8.0);
        ASSERT_EQ(section.stack.arrangedViews().size(), section.views);
        EXPECT_EQ(status(section.stack).font(), statusFont);
        EXPECT_FALSE(status(section.stack).wraps());
        EXPECT_TRUE(detail(section.stack).wraps());
        EXPECT_EQ(detail(section.stack).textColor(), platform::SemanticColor::secondaryLabel);
        EXPECT_TRUE(section.stack.matchesWidth(status(section.stack)));
        EXPECT_TRUE(section.stack.matchesWidth(detail(section.stack)));
        // Sections with three views have their button at index 2. The key section has the label
        // for display faults there, so this check does not apply to it.
        if (section.views == 3) {
            EXPECT_FALSE(section.stack.matchesWidth(*section.stack.arrangedViews()[2])) << "a button keeps its width";
        }
    }
    EXPECT_EQ(showInFinderButton().title(), "Show in Finder");
    EXPECT_EQ(settingsButton().title(), "Open System Settings");
    EXPECT_EQ(settingsButton().bezelStyle(), platform::BezelStyle::push);

    EXPECT_TRUE(usageHint().isHidden());
    EXPECT_EQ(usageHint().text(), usageText);
    EXPECT_EQ(usageHint().textColor(), platform::SemanticColor::secondaryLabel);

    // Visible before the first state arrives, unlike the help text it opens.
    EXPECT_FALSE(recoveryButton().isHidden());
    EXPECT_EQ(recoveryButton().title(), "Permission Help");
    EXPECT_EQ(recoveryButton().bezelStyle(), platform::BezelStyle::recessed);

    EXPECT_TRUE(recovery().isHidden());
    EXPECT_TRUE(recovery().wraps());
    EXPECT_EQ(recovery().text(), recoveryText);
    EXPECT_EQ(recovery().font(), (platform::Font{platform::Font::Family::system, 11.0}));
    EXPECT_EQ(recovery().textColor(), platform::SemanticColor::secondaryLabel);

    EXPECT_EQ(buttonRow().orientation(), platform::StackOrientation::horizontal);
    EXPECT_DOUBLE_EQ(buttonRow().spacing(), 8.0);
    EXPECT_EQ(checkAgainButton().title(), "Check Again");
    EXPECT_EQ(checkAgainButton().bezelStyle(), platform::BezelStyle::push);
    EXPECT_EQ(closeButton().title(), "Close");

    // Empty until the first state arrives.
    for (SimLabel* label : {&summary(), &status(installationSection()), &detail(installationSection()),
                            &status(permissionSection()), &status(keySection()), &detail(keySection())}) {
        EXPECT_EQ(label->text(), "");
    }
    // The wording of this label does not depend on the state; what a render changes is whether it
    // is visible.
    EXPECT_EQ(detail(permissionSection()).text(), permissionDetailText);
}

// Each row gives the complete visible content from top to bottom, so a view that appears by
// mistake fails the test just like a missing one. Buttons are written in square brackets, with
// "(disabled)" after one that cannot be clicked.
TEST_F(SetupWindowControllerTest, TypicalStatesShowWhatIsMissingAndNothingElse)
{
    struct Case {
        const char* name;
        SetupState state;
        // The flag passed to show(). The two ready rows differ in this alone: with true the usage
        // text appears between the summary and the Close button.
        bool showsUsageHint;
        Texts shown;
    };
    const Case cases[] = {
        {"not installed", notInstalled, false,
         {"Set Up Lumeno", "Install Lumeno", "Move Lumeno to Applications, then quit and reopen it.",
          "[Show in Finder]", "Allow Accessibility Access", permissionDetailText, "[Open System Settings] (disabled)",
          "[Close]"}},
        {"permission missing", permissionMissing, false,
         {"Set Up Lumeno", "Allow Accessibility Access", permissionDetailText, "[Open System Settings]",
          "[Permission Help]", "[Check Again]", "[Close]"}},
        {"service missing", serviceMissing, false,
         {"Set Up Lumeno", "Allow Accessibility Access", permissionDetailText, "[Open System Settings]",
          "Brightness Control Unavailable",
          "Brightness control isn\u2019t available. Check for updates from the menu bar.", "[Check Again]",
          "[Close]"}},
        {"key tap not running", tapNotRunning, false,
         {"Set Up Lumeno", "Accessibility Access Allowed", "[Open System Settings]", "Brightness Keys Not Ready",
          "Quit and reopen Lumeno. If needed, follow Permission Help below.", "[Permission Help]", "[Check Again]",
          "[Close]"}},
        {"checking displays", checkingDisplays, false,
         {"Set Up Lumeno", "Checking Displays\u2026", "Checking connected displays\u2026", "[Check Again]",
          "[Close]"}},
        {"no display", noDisplay, false,
         {"Set Up Lumeno", "No Supported Display Available",
          "Connect and wake a supported display, then click Check Again.", "[Check Again]", "[Close]"}},
        {"no display, with what the display service found", noDisplayFound, false,
         {"Set Up Lumeno", "No Supported Display Available",
          "Connect and wake a supported display, then click Check Again.", foundText, "[Check Again]", "[Close]"}},
        {"ready, first showing", ready, true, {"Ready to Sync Brightness", usageText, "[Close]"}},
        {"ready", ready, false, {"Ready to Sync Brightness", "[Close]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each row keeps the hint flag and the window size of the previous
        // row from affecting this one.
        recreate();
        controller->render(c.state);
        controller->show(c.showsUsageHint);
        EXPECT_EQ(window().shownContent(), c.shown);
        EXPECT_DOUBLE_EQ(window().contentSize().width, 560.0);
        // The width is fixed at 560; the height follows the visible content exactly.
        EXPECT_DOUBLE_EQ(height(), window().fittingContentHeight());
    }
}

// The platform's help with the keys: a compositor's binding lines and a
// button that acts on the desktop.
class OfferingAssistance final : public platform::KeysAssistance {
public:
    // Returns a copy of the current offer and notes what the controller asked. A test changes the
    // offer by assigning current, then causes a new request through render() or onOfferChanged().
    Offer offer(bool keysReachProgram) override
    {
        askedWithKeys = keysReachProgram;
        return current;
    }
    Offer current;
    // Empty until offer() is called, which tells "not asked" apart from "asked with false".
    std::optional<bool> askedWithKeys;
};

// One controller goes through all the states and offers in turn, so the help must both appear and
// disappear correctly as they change.
TEST_F(SetupWindowControllerTest, ThePlatformsKeyHelpShowsInTheKeySectionWheneverItHasSome)
{
    OfferingAssistance assistance;
    int copies = 0;
    int handOvers = 0;
    // An offer is a text and a list of buttons, each with its title and action. The counters show
    // later that a click runs the action of the right button.
    assistance.current = {"bindsym XF86MonBrightnessUp exec lumeno step up",
                          {{"Copy", [&] { ++copies; }}, {"Use Brightness Keys with Lumeno", [&] { ++handOvers; }}}};
    controller->offerKeysAssistance(assistance);
    controller->show(false);

    struct Case {
        const char* name;
        SetupState state;
        bool keySectionShown;
    };
    const Case cases[] = {
        // Without it the section hides while the permission is missing; the
        // help is how the keys come to work there.
        {"permission missing", permissionMissing, true},
        {"key tap not running", tapNotRunning, true},
        {"ready", ready, true},
        {"no display", noDisplay, true},
        {"not installed", notInstalled, false},
        {"service missing", serviceMissing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, or an answer from the previous state could pass for one given now.
        assistance.askedWithKeys.reset();
        controller->render(c.state);
        EXPECT_EQ(keySection().isHidden(), !c.keySectionShown);
        // The controller need not ask in each state, so the argument is checked only if there was
        // a request.
        if (assistance.askedWithKeys) {
            // Keys reach the program when permission and key tap are both there: with the tap not
            // running this is true && false, so the controller must ask with false.
            EXPECT_EQ(*assistance.askedWithKeys, c.state.accessibilityTrusted && c.state.keyTapActive);
        }
        const Texts shown = window().shownContent();
        const bool hasLines = std::ranges::find(shown, assistance.current.text) != shown.end();
        // When brightness control itself is missing, the key section stays visible to say so, but
        // without the help lines. Here the section is shown and the service is unavailable, so
        // hasLines must be false.
        const bool serviceMissingCase = c.state.displays == Displays::serviceUnavailable;
        EXPECT_EQ(hasLines, c.keySectionShown && !serviceMissingCase);
    }

    controller->render(permissionMissing);
    // Measured while the text and both buttons are visible, for comparison with the smaller offer
    // below.
    const double withHelp = height();
    // Index 4 of the key section is the stack that holds the offered buttons in the order of the
    // offer: "Copy" at 0, the hand-over at 1.
    ASSERT_TRUE(arranged<SimButton>(arranged<SimStackView>(keySection(), 4), 0).click());
    ASSERT_TRUE(arranged<SimButton>(arranged<SimStackView>(keySection(), 4), 1).click());
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(handOvers, 1);

    // The help changes on its own (the hand-over took effect): the window
    // follows at once, and a button that is gone takes no space.
    assistance.current = {{}, {{"Give Brightness Keys Back", [] {}}}};
    // The test never assigns this callback, so it must have been installed by
    // offerKeysAssistance(). No render() follows, which proves that the controller asks again and
    // updates the window by itself.
    assistance.onOfferChanged();
    // The offer now has no text, so the section shows its own status and detail for the missing
    // permission, then the single button left.
    EXPECT_EQ(window().shownContent(),
              (Texts{"Set Up Lumeno", "Allow Accessibility Access", permissionDetailText, "[Open System Settings]",
                     "Waiting for Permission", "Turn on Lumeno in System Settings.", "[Give Brightness Keys Back]",
                     "[Permission Help]", "[Check Again]", "[Close]"}));
    EXPECT_LT(height(), withHelp);
    EXPECT_DOUBLE_EQ(height(), window().fittingContentHeight());

    // Nothing to offer: the program's own rules again.
    assistance.current = {};
    assistance.onOfferChanged();
    // The last rendered state still lacks the permission, and without help to show, that hides the
    // section.
    EXPECT_TRUE(keySection().isHidden());
}

// The window is not shown in this test: render() resizes it even while it is closed.
TEST_F(SetupWindowControllerTest, HiddenContentTakesNoSpace)
{
    controller->render(notInstalled);
    const double busy = height();
    controller->render(ready);
    const double quiet = height();
    EXPECT_LT(quiet, busy);
    // Summary and button row: two lines of content, one gap, two margins.
    EXPECT_DOUBLE_EQ(quiet, 20.0 * SimLabel::lineHeightPerPoint + 20.0 + SimButton::height + 2 * 24.0);
}

// The rows fix the order in which problems are reported: brightness control unavailable, then
// missing permission, then a key tap that is not running, then the state of the displays. For
// example, with the tap not running and no display available, the text is about the keys, not the
// display.
TEST_F(SetupWindowControllerTest, KeyTextsFollowTheFirstRowThatHoldsEvenWhenTheSectionIsHidden)
{
    struct Case {
        SetupState state;
        const char* status;
        const char* detail;
        // Kept apart from the texts because the two are decided separately: "Brightness Control
        // Unavailable" appears in a visible section when installed and in a hidden one when not.
        bool sectionHidden;
    };
    const Case cases[] = {
        {{true, true, true, Displays::serviceUnavailable}, "Brightness Control Unavailable",
         "Brightness control isn\u2019t available. Check for updates from the menu bar.", false},
        {{false, false, false, Displays::serviceUnavailable}, "Brightness Control Unavailable",
         "Brightness control isn\u2019t available. Check for updates from the menu bar.", true},
        {{true, false, true, Displays::available}, "Waiting for Permission", "Turn on Lumeno in System Settings.",
         true},
        {{true, false, false, Displays::checking}, "Waiting for Permission", "Turn on Lumeno in System Settings.",
         true},
        {{true, true, true, Displays::checking}, "Checking Displays\u2026", "Checking connected displays\u2026",
         false},
        {{true, true, true, Displays::available}, "Ready to Sync Brightness", usageText, true},
        // The status is the state's own title, which ranks the installation first.
        {{false, true, true, Displays::available}, "Move Lumeno to Applications", usageText, true},
        {{true, true, true, Displays::unavailable}, "No Supported Display Available",
         "Connect and wake a supported display, then click Check Again.", false},
        {{true, true, false, Displays::unavailable}, "Brightness Keys Not Ready",
         "Quit and reopen Lumeno. If needed, follow Permission Help below.", false},
        {{true, true, false, Displays::checking}, "Brightness Keys Not Ready",
         "Quit and reopen Lumeno. If needed, follow Permission Help below.", false},
    };
    for (const Case& c : cases) {
        // Identifies the failing row by its three flags and the number of its display state, run
        // together without separators.
        SCOPED_TRACE(testing::Message() << c.state.installed << c.state.accessibilityTrusted << c.state.keyTapActive
                                        << static_cast<int>(c.state.displays));
        // The same controller renders all the rows, so text left over from the row before would
        // show up as a failure.
        controller->render(c.state);
        EXPECT_EQ(status(keySection()).text(), c.status);
        EXPECT_EQ(detail(keySection()).text(), c.detail);
        EXPECT_EQ(keySection().isHidden(), c.sectionHidden);
    }
}

TEST_F(SetupWindowControllerTest, InstallationAndPermissionTextsAreSetEvenWhenTheirSectionsAreHidden)
{
    controller->render(ready);
    EXPECT_TRUE(installationSection().isHidden());
    EXPECT_EQ(status(installationSection()).text(), "Installed in Applications");
    EXPECT_EQ(detail(installationSection()).text(), "Keep Lumeno in Applications.");
    EXPECT_TRUE(permissionSection().isHidden());
    EXPECT_EQ(status(permissionSection()).text(), "Accessibility Access Allowed");
    // The label keeps its text and is merely hidden once access is allowed.
    EXPECT_TRUE(detail(permissionSection()).isHidden());
    EXPECT_TRUE(settingsButton().isEnabled());

    // Going from ready to not installed must bring the permission detail back and disable the
    // settings button, so a render has to undo what the previous one set and not just add to it.
    controller->render(notInstalled);
    EXPECT_FALSE(detail(permissionSection()).isHidden());
    EXPECT_EQ(detail(permissionSection()).text(), permissionDetailText) << "fixed at construction";
    EXPECT_FALSE(settingsButton().isEnabled());
}

// The height has to follow each click without another render(), and has to return to exactly the
// old value when the help closes.
TEST_F(SetupWindowControllerTest, PermissionHelpTogglesTheHelpAndTheWindowHeight)
{
    controller->render(permissionMissing);
    controller->show(false);
    // Taken after show(), with the help closed, as the value the second click must restore.
    const double closedHeight = height();

    ASSERT_TRUE(recoveryButton().click());
    EXPECT_FALSE(recovery().isHidden());
    EXPECT_EQ(recoveryButton().title(), "Hide Help");
    EXPECT_EQ(window().shownContent(),
              (Texts{"Set Up Lumeno", "Allow Accessibility Access", permissionDetailText, "[Open System Settings]",
                     "[Hide Help]", recoveryText, "[Check Again]", "[Close]"}));
    EXPECT_GT(height(), closedHeight);
    EXPECT_DOUBLE_EQ(height(), window().fittingContentHeight());
    EXPECT_DOUBLE_EQ(window().contentSize().width, 560.0);

    ASSERT_TRUE(recoveryButton().click());
    EXPECT_TRUE(recovery().isHidden());
    EXPECT_EQ(recoveryButton().title(), "Permission Help");
    EXPECT_DOUBLE_EQ(height(), closedHeight);
    EXPECT_DOUBLE_EQ(window().contentSize().width, 560.0);
}

TEST_F(SetupWindowControllerTest, HelpClosesWhenAStateHidesItsButtonAndComesBackOnlyOnRequest)
{
    // These states have no use for the Permission Help button. If the help text stayed open in
    // them, there would be no button left to close it.
    const SetupState hidingTheButton[] = {notInstalled, serviceMissing, checkingDisplays, ready};
    for (const SetupState& state : hidingTheButton) {
        SCOPED_TRACE(state.englishTitle());
        // Each state starts with the help closed; otherwise the click below could close it instead
        // of opening it.
        recreate();
        controller->render(permissionMissing);
        controller->show(false);
        const double closedHeight = height();
        ASSERT_TRUE(recoveryButton().click());

        controller->render(state);
        EXPECT_TRUE(recoveryButton().isHidden());
        EXPECT_TRUE(recovery().isHidden());
        EXPECT_EQ(recoveryButton().title(), "Permission Help");

        // The button returns with the state, but the open help must have been forgotten, not just
        // hidden along with its button.
        controller->render(permissionMissing);
        EXPECT_FALSE(recoveryButton().isHidden());
        EXPECT_TRUE(recovery().isHidden());
        // Equal heights show that the closed help leaves no gap behind.
        EXPECT_DOUBLE_EQ(height(), closedHeight);
    }
}

// Counterpart of the test above: both states used here show the button, so moving from one to the
// other must not close what the user opened.
TEST_F(SetupWindowControllerTest, HelpStaysOpenWhileItsButtonStays)
{
    controller->render(permissionMissing);
    controller->show(false);
    ASSERT_TRUE(recoveryButton().click());

    controller->render(tapNotRunning);
    EXPECT_FALSE(recovery().isHidden());
    EXPECT_EQ(recoveryButton().title(), "Hide Help");
    EXPECT_DOUBLE_EQ(height(), window().fittingContentHeight());

    // Closing and showing again keeps it too.
    ASSERT_TRUE(closeButton().click());
    // Neither closing nor show() resets the help; what closes it is a click on its button or a
    // state that hides the button.
    controller->show(false);
    EXPECT_FALSE(recovery().isHidden());
    EXPECT_EQ(recoveryButton().title(), "Hide Help");
}

// The hint needs two things at once, a ready state and a showing that allows it. The steps change
// the state while the window stays open.
TEST_F(SetupWindowControllerTest, UsageHintShowsOnlyWhileReadyDuringAShowingThatAllowsIt)
{
    controller->render(checkingDisplays);
    controller->show(true);
    EXPECT_TRUE(usageHint().isHidden());

    // The flag from show(true) is remembered, so the hint appears as soon as the state becomes
    // ready, without another show().
    controller->render(ready);
    EXPECT_FALSE(usageHint().isHidden());
    EXPECT_DOUBLE_EQ(height(), window().fittingContentHeight());

    // Losing the ready state hides the hint again and gives its space back, although the flag is
    // still set.
    controller->render(noDisplay);
    EXPECT_TRUE(usageHint().isHidden());
    EXPECT_DOUBLE_EQ(height(), window().fittingContentHeight());
}

TEST_F(SetupWindowControllerTest, ShowingAgainAppliesTheNewHintFlagToTheLastState)
{
    controller->render(ready);
    EXPECT_TRUE(usageHint().isHidden()) << "no showing has allowed the hint yet";
    const double withoutHint = height();
    // No render() comes in between: show() applies the remembered state again under its new flag
    // and resizes the window.
    controller->show(true);
    EXPECT_FALSE(usageHint().isHidden());
    EXPECT_GT(height(), withoutHint);
}

TEST_F(SetupWindowControllerTest, ClosingEndsTheUsageHintForLaterShowings)
{
    // The window can be closed by its own Close button or by the frame. Both must end the hint and
    // report the closing once.
    for (bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "the window frame's close button" : "the Close button");
        recreate();
        int closes = 0;
        controller->onClose = [&] { ++closes; };
        controller->render(ready);
        controller->show(true);
        ASSERT_FALSE(usageHint().isHidden());

        ASSERT_TRUE(byFrame ? window().clickCloseButton() : closeButton().click());
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(window().isVisible());
        // The hint is already gone at this point, not just after the next render or showing.
        EXPECT_TRUE(usageHint().isHidden());

        controller->render(ready);
        controller->show(false);
        EXPECT_TRUE(usageHint().isHidden());
        EXPECT_EQ(window().shownContent(), (Texts{"Ready to Sync Brightness", "[Close]"}));
    }
}

// Without a state there is nothing to apply, so show() opens the window as it was built: full
// starting height, empty texts and no section hidden.
TEST_F(SetupWindowControllerTest, ShowBeforeAnyRenderShowsTheWindowUnchanged)
{
    controller->show(true);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(window().isKey());
    EXPECT_EQ(window().contentSize(), (platform::Size{560.0, 640.0}));
    EXPECT_EQ(summary().text(), "");
    EXPECT_EQ(status(installationSection()).text(), "");
    EXPECT_EQ(status(keySection()).text(), "");
    EXPECT_FALSE(installationSection().isHidden());
    // Permission from show(true) is not enough without a ready state.
    EXPECT_TRUE(usageHint().isHidden());
}

TEST_F(SetupWindowControllerTest, ShowBringsTheApplicationToTheFrontTheWayTheSystemKnows)
{
    struct Case {
        // The version decides between two ways of activating the application, and the two counters
        // tell which was used. One of them must be 1 and the other 0, so calling both would fail.
        int osMajorVersion;
        int activations;
        int legacyActivations;
    };
    // 14 is the first version that gets the newer call; 13, just below the limit, still gets the
    // older one, which carries the request to ignore other applications.
    const Case cases[] = {{13, 0, 1}, {14, 1, 0}, {15, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.osMajorVersion);
        sim::SimApplication system;
        system.setOSMajorVersion(c.osMajorVersion);
        // Uses an application simulator of its own, so the counters start at 0 for each version
        // and the fixture's controller is not affected.
        SetupWindowController shown({{mainQueue, widgets, fonts, localization, system}, workspace, bundle});
        shown.render(permissionMissing);
        shown.show(false);
        EXPECT_EQ(system.activationCount(), c.activations);
        EXPECT_EQ(system.legacyActivationCount(), c.legacyActivations);
        if (c.legacyActivations > 0) {
            EXPECT_TRUE(system.lastIgnoredOtherApps());
        }
        EXPECT_TRUE(shown.window().isVisible());
    }
}

// Two showings, a resize through the help button, a close and a new state all leave the count at
// the one centring done at creation. Centring again would move a window that the user had placed
// elsewhere.
TEST_F(SetupWindowControllerTest, WindowIsCentredOnlyWhenCreated)
{
    controller->render(permissionMissing);
    controller->show(true);
    ASSERT_TRUE(recoveryButton().click());
    ASSERT_TRUE(closeButton().click());
    controller->render(ready);
    controller->show(false);
    EXPECT_EQ(window().centerCount(), 1);
    EXPECT_EQ(window().showCount(), 2);
}

TEST_F(SetupWindowControllerTest, ClosingCallsOnCloseAndKeepsTheSameWindowForTheNextShowing)
{
    int closes = 0;
    controller->onClose = [&] { ++closes; };
    controller->render(noDisplay);
    controller->show(false);
    // Kept to compare addresses after the second showing, since an equal title or content would
    // not prove that it is the same window.
    SimWindow* const first = &window();

    ASSERT_TRUE(closeButton().click());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(window().closeCount(), 1);

    // Nothing is rendered after the close, so the content checked below is what the window kept
    // from the last state.
    controller->show(false);
    EXPECT_EQ(&window(), first);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().shownContent(),
              (Texts{"Set Up Lumeno", "No Supported Display Available",
                     "Connect and wake a supported display, then click Check Again.", "[Check Again]", "[Close]"}));
    // Showing the window again must not count as another close.
    EXPECT_EQ(closes, 1);
}

TEST_F(SetupWindowControllerTest, ShowInFinderRevealsTheRunningBundle)
{
    controller->render(notInstalled);
    controller->show(false);
    ASSERT_TRUE(showInFinderButton().click());
    // The whole list is compared, so one click must reveal one file, and it must be the path the
    // bundle reports.
    EXPECT_EQ(workspace.revealedFiles(), (Texts{"/Users/someone/Downloads/Lumeno.app"}));
}

TEST_F(SetupWindowControllerTest, SettingsAndCheckAgainCallTheirCallbacks)
{
    // The defaults do nothing, harmlessly.
    controller->render(permissionMissing);
    controller->show(false);
    // click() returns whether the button could be clicked, so this shows the button works before a
    // callback has been assigned.
    ASSERT_TRUE(settingsButton().click());
    ASSERT_TRUE(checkAgainButton().click());

    int settings = 0;
    int checks = 0;
    // Assigned after the buttons were built and clicked. The buttons must therefore look up the
    // callback at each click and not keep the one they found at construction.
    controller->onOpenSettings = [&] { ++settings; };
    controller->onCheckAgain = [&] { ++checks; };
    ASSERT_TRUE(settingsButton().click());
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(checks, 0);
    ASSERT_TRUE(checkAgainButton().click());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(settings, 1);
    // Neither button has anything to do with revealing the bundle in Finder.
    EXPECT_TRUE(workspace.revealedFiles().empty());

    controller->render(notInstalled);
    // A disabled or hidden button refuses the click, and the counters below confirm that its
    // callback did not run.
    EXPECT_FALSE(settingsButton().click()) << "disabled outside Applications";
    EXPECT_FALSE(checkAgainButton().click()) << "hidden outside Applications";
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(checks, 1);
}

// Every text the user can see, hidden ones included.
void collectTexts(const sim::SimView& view, Texts& texts)
{
    if (const auto* label = view.as<SimLabel>()) {
        texts.push_back(label->text());
    } else if (const auto* button = view.as<SimButton>()) {
        texts.push_back(button->title());
    } else if (const auto* stack = view.as<SimStackView>()) {
        // Goes through nested stacks in their arranged order and never asks whether a view is
        // hidden, unlike shownContent(). Views of other kinds add nothing.
        for (const sim::SimView* arrangedView : stack->arrangedViews()) {
            collectTexts(*arrangedView, texts);
        }
    }
}

TEST_F(SetupWindowControllerTest, EveryTextComesFromTheStringTable)
{
    // A text that the controller looks up but this list lacks gets no translation, stays unmarked
    // and fails the check at the end. New texts for the window have to be added here.
    const char* const english[] = {
        "Lumeno Setup", "Set Up Lumeno", "Show in Finder", "Open System Settings", "Permission Help", "Hide Help",
        "Check Again", "Close", "Install Lumeno", "Installed in Applications",
        "Move Lumeno to Applications, then quit and reopen it.", "Keep Lumeno in Applications.",
        "Allow Accessibility Access", "Accessibility Access Allowed", permissionDetailText, recoveryText, usageText,
        "Waiting for Permission", "Turn on Lumeno in System Settings.", "Brightness Control Unavailable",
        "Brightness control isn\u2019t available. Check for updates from the menu bar.", "Brightness Keys Not Ready",
        "Quit and reopen Lumeno. If needed, follow Permission Help below.", "Checking connected displays\u2026",
        "Connect and wake a supported display, then click Check Again.",
        // The state's titles.
        "Move Lumeno to Applications", "Checking Displays\u2026", "Ready to Sync Brightness",
        "No Supported Display Available", "What Lumeno found:"};
    // No English text here begins with this character, so finding it at the start proves that the
    // text went through the string table.
    const std::string marker = "\u00bb";
    for (const char* text : english) {
        localization.addTranslation(text, marker + text);
    }
    // The fixture's first controller was built before the translations existed and already has its
    // title and fixed texts in English, so a new one is needed.
    recreate();
    // The title belongs to the window and not to the root stack, so collectTexts() does not reach
    // it.
    EXPECT_EQ(window().title(), marker + "Lumeno Setup");

    // The unnamed state is there for the title "Move Lumeno to Applications", which none of the
    // named ones produces, and noDisplayFound for the heading above the faults.
    const SetupState states[] = {
        notInstalled,       permissionMissing, serviceMissing, tapNotRunning,
        checkingDisplays,   noDisplay,         ready,          {false, true, true, Displays::available},
        noDisplayFound,
    };
    for (const SetupState& state : states) {
        SCOPED_TRACE(state.englishTitle());
        controller->render(state);
        controller->show(true);
        // Two rounds, because a click swaps the button's title: the first sees "Hide Help", the
        // second "Permission Help" again. Where the button is hidden, both rounds check the same
        // texts.
        for (int toggle = 0; toggle < 2; ++toggle) {
            if (!recoveryButton().isHidden()) {
                ASSERT_TRUE(recoveryButton().click());
            }
            Texts texts;
            collectTexts(root(), texts);
            for (const std::string& text : texts) {
                // Empty labels are allowed, as a state may have nothing to say in them. The fault
                // lines come from the display service untranslated, but they share a label with
                // the heading, whose marker stands at the start of the whole text.
                EXPECT_TRUE(text.empty() || text.starts_with(marker)) << text;
            }
        }
    }
}

TEST_F(SetupWindowControllerTest, EntryPointsRefuseToRunOffTheMainThread)
{
    // A serial queue other than the main one; the scheduler runs its work as if on another thread.
    sim::SimSerialQueue queue(scheduler, "elsewhere", platform::QualityOfService::userInitiated);
    // async() only queues the call; runPending() then carries it out and must end the program with
    // this message. The death test runs the block in a child process, so the test program itself
    // goes on.
    EXPECT_DEATH(
        {
            queue.async([&] { controller->render(ready); });
            scheduler.runPending();
        },
        "must run on the main thread");
}

} // namespace
