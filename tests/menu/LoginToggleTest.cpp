/*
 * Drives the Open at Login entry through the menu and checks what follows from the login item
 * status. Turning it on passes through a confirmation alert and then a registration, turning it
 * off unregisters at once, and a pending approval leads straight to the system settings. A test
 * prepares the simulated status, failures and queued alert answers first, then clicks, then
 * compares alerts, log lines, counters and the entry itself. A failed change is logged, and what
 * the user sees next depends on the status it leaves behind.
 */
#include "MenuWorld.h"

namespace lumeno::testing {
namespace {

constexpr int openAtLoginAnswer = platform::alertFirstButtonReturn;
constexpr int cancelAnswer = platform::alertFirstButtonReturn + 1;
// The same two numbers answer both alerts but mean different things: the first button registers in
// the confirmation and opens the settings in the failure alert.
constexpr int openSettingsAnswer = platform::alertFirstButtonReturn;
constexpr int closeAnswer = platform::alertFirstButtonReturn + 1;

// The recorded alert includes the answer it got, so a test that cancels must compare with a copy
// whose answer is changed.
const sim::ShownAlert confirmation{"Open Lumeno at Login?",
                                   "Lumeno will open automatically when you log in to your Mac.",
                                   {"Open at Login", "Cancel"},
                                   openAtLoginAnswer};

sim::ShownAlert failureAlert(int answer)
{
    return {"Unable to Change Login Settings",
            "Keep Lumeno in your Applications folder and try again. You can also check Login Items in System "
            "Settings.",
            {"Open Login Items Settings", "Close"},
            answer};
}

class LoginToggleTest : public StatusItemTest {
protected:
    sim::SimMenuItem& entry() { return world.menu().entry(loginEntry); }
    // A failed ASSERT_TRUE returns from this helper alone, so the test body goes on after a failed
    // click.
    void click() { ASSERT_TRUE(world.menu().choose(loginEntry)); }

    std::vector<sim::SimLog::Line> failureLines(const std::string& description) const
    {
        // This is the complete expected list, so a comparison also fails on a second log line.
        return {{"org.lumeno.Lumeno", "menu", platform::LogLevel::error, "Login item update failed: " + description}};
    }
};

TEST_F(LoginToggleTest, EnabledIsUnregisteredAtOnceWithoutAnAlert)
{
    world.loginItems.setStatus(LoginItemStatus::enabled);
    statusItem->updateLoginItem();
    EXPECT_TRUE(entry().isChecked());

    click();

    EXPECT_EQ(world.loginItems.unregisterCount(), 1);
    EXPECT_EQ(world.loginItems.registerCount(), 0);
    EXPECT_TRUE(world.alerts.shown().empty());
    EXPECT_FALSE(entry().isChecked());
    EXPECT_EQ(entry().title(), "Open at Login");
    EXPECT_EQ(world.loginItems.settingsOpenCount(), 0);
}

TEST_F(LoginToggleTest, NotRegisteredAndCancelRegistersNothingButRefreshesTheEntry)
{
    world.alerts.queueAnswer(cancelAnswer);
    entry().setChecked(true); // a stale check mark the refresh must clear

    click();

    sim::ShownAlert cancelled = confirmation;
    cancelled.answer = cancelAnswer;
    EXPECT_EQ(world.alerts.shown(), std::vector<sim::ShownAlert>{cancelled});
    // Showing the alert activates the application even when the user cancels.
    EXPECT_EQ(world.application.activationCount(), 1);
    EXPECT_EQ(world.loginItems.registerCount(), 0);
    EXPECT_FALSE(entry().isChecked());
}

TEST_F(LoginToggleTest, NotRegisteredOrNotFoundIsConfirmedThenRegistered)
{
    for (LoginItemStatus status : {LoginItemStatus::notRegistered, LoginItemStatus::notFound}) {
        SCOPED_TRACE(static_cast<int>(status));
        // This world hides the fixture's, so both statuses start with fresh counters and an empty
        // alert list.
        MenuWorld world;
        world.loginItems.setStatus(status);
        auto statusItem = world.makeStatusItem();
        world.alerts.queueAnswer(openAtLoginAnswer);

        world.menu().choose(loginEntry);

        EXPECT_EQ(world.alerts.shown(), std::vector<sim::ShownAlert>{confirmation});
        EXPECT_EQ(world.application.activationCount(), 1);
        EXPECT_EQ(world.loginItems.registerCount(), 1);
        EXPECT_TRUE(world.menu().entry(loginEntry).isChecked());
        EXPECT_EQ(world.menu().entry(loginEntry).title(), "Open at Login");
        EXPECT_EQ(world.loginItems.settingsOpenCount(), 0);
        EXPECT_TRUE(world.log.lines().empty());
    }
}

TEST_F(LoginToggleTest, AnAnswerOtherThanTheFirstButtonCancels)
{
    world.alerts.queueAnswer(-1000); // the alert ended some other way

    click();

    EXPECT_EQ(world.loginItems.registerCount(), 0);
}

TEST_F(LoginToggleTest, AwaitingApprovalOnlyOpensTheSettingsEveryTime)
{
    world.loginItems.setStatus(LoginItemStatus::requiresApproval);

    // Three clicks give three openings, so the status stays pending between them and no click
    // falls through to registering or unregistering.
    click();
    click();
    click();

    EXPECT_EQ(world.loginItems.settingsOpenCount(), 3);
    EXPECT_TRUE(world.alerts.shown().empty());
    EXPECT_EQ(world.loginItems.registerCount(), 0);
    EXPECT_EQ(world.loginItems.unregisterCount(), 0);
    EXPECT_EQ(entry().title(), "Open at Login (Approval Required)");
    EXPECT_FALSE(entry().isChecked());
}

TEST_F(LoginToggleTest, ARegistrationThatNeedsApprovalOpensTheSettings)
{
    world.loginItems.setStatusAfterRegistration(LoginItemStatus::requiresApproval);

    // No answer is queued here; the simulated alert then answers with its first button, which
    // confirms.
    click();

    EXPECT_EQ(world.loginItems.registerCount(), 1);
    EXPECT_EQ(world.loginItems.settingsOpenCount(), 1);
    EXPECT_EQ(world.alerts.shown().size(), 1u); // the confirmation only
    EXPECT_EQ(entry().title(), "Open at Login (Approval Required)");
    EXPECT_FALSE(entry().isChecked());
}

TEST_F(LoginToggleTest, AFailedRegistrationThatEndsAwaitingApprovalIsLoggedAndOpensTheSettings)
{
    // The second value is the status left after the failure. Here it is requiresApproval, so the
    // settings open in place of the failure alert.
    world.loginItems.setRegisterFailure(
        sim::SimLoginItems::Failure{"Operation not permitted", LoginItemStatus::requiresApproval});

    click();

    EXPECT_EQ(world.log.lines(), failureLines("Operation not permitted"));
    EXPECT_EQ(world.loginItems.settingsOpenCount(), 1);
    EXPECT_EQ(world.alerts.shown(), std::vector<sim::ShownAlert>{confirmation});
    EXPECT_EQ(entry().title(), "Open at Login (Approval Required)");
}

TEST_F(LoginToggleTest, AFailedRegistrationIsLoggedAndExplainedInAnAlert)
{
    world.loginItems.setRegisterFailure(sim::SimLoginItems::Failure{"The application is not signed", std::nullopt});
    // Answers are used in the order queued: the first for the confirmation, the second for the
    // failure alert.
    world.alerts.queueAnswer(openAtLoginAnswer);
    world.alerts.queueAnswer(openSettingsAnswer);

    click();

    EXPECT_EQ(world.log.lines(), failureLines("The application is not signed"));
    EXPECT_EQ(world.alerts.shown(), (std::vector<sim::ShownAlert>{confirmation, failureAlert(openSettingsAnswer)}));
    // One activation for each of the two alerts.
    EXPECT_EQ(world.application.activationCount(), 2);
    EXPECT_EQ(world.loginItems.settingsOpenCount(), 1);
    EXPECT_FALSE(entry().isChecked());
    EXPECT_EQ(entry().title(), "Open at Login");
}

TEST_F(LoginToggleTest, ClosingTheFailureAlertOpensNothing)
{
    world.loginItems.setStatus(LoginItemStatus::enabled);
    world.loginItems.setUnregisterFailure(sim::SimLoginItems::Failure{"Busy", std::nullopt});
    world.alerts.queueAnswer(closeAnswer);

    click();

    // Turning it off needs no confirmation: the failure alert is the only one.
    EXPECT_EQ(world.alerts.shown(), std::vector<sim::ShownAlert>{failureAlert(closeAnswer)});
    EXPECT_EQ(world.log.lines(), failureLines("Busy"));
    EXPECT_EQ(world.loginItems.settingsOpenCount(), 0);
    // The failed unregister left the status enabled, so the check mark must stay.
    EXPECT_TRUE(entry().isChecked());
}

TEST_F(LoginToggleTest, AlertTextsAreLocalized)
{
    // English texts serve as lookup keys. "Open at Login" gets no translation here, so that button
    // falls back to its key.
    world.localization.addTranslation("Open Lumeno at Login?", "Lumeno beim Anmelden \u00f6ffnen?");
    world.localization.addTranslation("Cancel", "Abbrechen");
    world.alerts.queueAnswer(cancelAnswer);

    click();

    ASSERT_EQ(world.alerts.shown().size(), 1u);
    EXPECT_EQ(world.alerts.shown()[0].messageText, "Lumeno beim Anmelden \u00f6ffnen?");
    EXPECT_EQ(world.alerts.shown()[0].buttons, (std::vector<std::string>{"Open at Login", "Abbrechen"}));
}

TEST_F(LoginToggleTest, OldSystemsAreActivatedTheOlderWay)
{
    world.application.setOSMajorVersion(13);
    world.alerts.queueAnswer(cancelAnswer);

    click();

    // The two ways of activating are counted apart, which shows that the older call replaces the
    // newer one.
    EXPECT_EQ(world.application.activationCount(), 0);
    EXPECT_EQ(world.application.legacyActivationCount(), 1);
    EXPECT_TRUE(world.application.lastIgnoredOtherApps());
}

TEST_F(LoginToggleTest, TheEntryReflectsEachStatusWhenTheMenuOpens)
{
    struct Case {
        LoginItemStatus status;
        const char* title;
        bool checked;
    };
    const Case cases[] = {
        {LoginItemStatus::enabled, "Open at Login", true},
        {LoginItemStatus::requiresApproval, "Open at Login (Approval Required)", false},
        {LoginItemStatus::notRegistered, "Open at Login", false},
        {LoginItemStatus::notFound, "Open at Login", false},
    };
    // One menu serves the whole table, so opening it must also clear the check mark and the
    // approval title left by earlier rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        world.loginItems.setStatus(c.status);
        world.menu().open();
        EXPECT_EQ(entry().title(), c.title);
        EXPECT_EQ(entry().isChecked(), c.checked);
    }
}

} // namespace
} // namespace lumeno::testing
