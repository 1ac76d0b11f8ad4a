/*
 * Runs whole simulator sessions on scripts held in strings and compares their output, error text
 * and exit status. Each test goes through run(), which feeds a script to a new session, so no
 * state carries over between scripts. Within a script the order of commands matters: displays,
 * permissions and services are set up before launch, and virtual time moves only when the script
 * advances it, or, for work already due, after each interactive command.
 */
#include "simulator/Session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using lumeno::simulator::Session;
using lumeno::simulator::SessionLimits;

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

// The streams are declared before the session that uses them and so outlive it. Presets are added
// before the session runs, and the texts are copied while it still exists, so output from its
// destruction would not be seen.
Outcome run(const std::string& input, Session::Mode mode = Session::Mode::script, std::vector<std::string> preset = {},
            SessionLimits limits = {})
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Session session(mode, {in, out, err}, false, limits);
    session.addPreset(std::move(preset));
    Outcome result;
    result.status = session.run();
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Matches anywhere in the text, even in the middle of a line. Expected parts therefore often end
// in a newline, which pins down the end of the value: "writes=0\n" can't match "writes=05".
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(SessionTest, AScriptStopsAtItsFirstErrorWithStatusTwo)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"# comment\n\nfly away\nshow time\n", "error: line 3: unknown command: fly\n"},
        {"menu click \"Open\n", "error: line 1: unterminated quoted word\n"},
        {"advance 0.1234567\n", "error: line 1: usage: advance SECONDS (a decimal with at most 6 places, e.g. 0.4)\n"},
        {"display add 1 1.5\n", "error: line 1: BRIGHTNESS must be a number from 0 to 1: 1.5\n"},
        {"display remove 4\n", "error: line 1: no display 4 is connected\n"},
        {"show everything\n", "error: line 1: usage: show SECTION\n"},
        {"launch\nlaunch\n", "error: line 2: Lumeno was launched already\n"},
        {"menu open\n", "error: line 1: there is no Lumeno menu in the menu bar\n"},
        {"quit\n", "error: line 1: Lumeno is not running\n"},
        {"display add 1 0.5 main\nlaunch\nadvance 0\nmenu click \"Nothing\"\n",
         "error: line 4: the menu has no entry Nothing\n"},
    };
    for (const Case& c : cases) {
        // The added command would print a "time: " line if the session went on after the error.
        const Outcome result = run(std::string(c.script) + "show time\n");
        EXPECT_EQ(result.status, Session::scriptErrorStatus) << c.script;
        EXPECT_EQ(result.err, c.error) << c.script;
        EXPECT_FALSE(contains(result.out, "time: ")) << "nothing after the error runs: " << c.script;
    }
}

// The permission timer repeats every 2 s while access is missing: 600 s
// are some 300 items of work, within lumeno-sim's bound but not a smaller one.
TEST(SessionTest, TheWorkBoundOfAnAdvanceIsTheSessions)
{
    const std::string script = "trusted no\ndisplay add 1 0.50 main\nlaunch\nadvance 600\nshow time\n";
    const Outcome usual = run(script);
    EXPECT_EQ(usual.status, 0) << usual.err;
    EXPECT_TRUE(contains(usual.out, "time: 600.000")) << usual.out;

    // With one timer firing every 2 s, 50 items are used up after about 100 s, well short of the
    // 600 asked for. The advance then fails like any other command and ends the script with the
    // error status.
    const Outcome bounded = run(script, Session::Mode::script, {}, SessionLimits{.mostWorkPerAdvance = 50});
    EXPECT_EQ(bounded.status, Session::scriptErrorStatus);
    EXPECT_TRUE(contains(bounded.err, "error: line 4: advance stopped at t=")) << bounded.err;
    EXPECT_TRUE(contains(bounded.err, "more than 50 items of work fell due")) << bounded.err;
}

TEST(SessionTest, InteractivelyAnErrorIsOnlyReported)
{
    // The session reads on after the error, so the time is still printed and the status stays 0.
    // Lines are numbered as in a script, and the prompt goes to the normal output.
    const Outcome result = run("fly away\nshow time\n", Session::Mode::interactive);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "error: line 1: unknown command: fly\n");
    EXPECT_TRUE(contains(result.out, "lumeno-sim> "));
    EXPECT_TRUE(contains(result.out, "time: 0.000\n"));
}

TEST(SessionTest, InteractivelyTheWorkDueNowRunsAfterEachCommand)
{
    const std::string input = "display add 1 0.4 main\ndisplay add 2 0.8\nlaunch\npress up\nshow displays\n";

    // Launching in a script only queues the first work. Without an advance it has not run when the
    // key is pressed, so the key passes through and display 2 keeps the 0.8 it was added with.
    const Outcome scripted = run(input);
    EXPECT_TRUE(contains(scripted.out, "keydown up -> passed\n")) << "the first sync has not run yet";
    EXPECT_TRUE(contains(scripted.out, "display 2 brightness=0.8000 writes=0\n")) << scripted.out;

    const Outcome interactive = run(input, Session::Mode::interactive);
    EXPECT_TRUE(contains(interactive.out, "keydown up -> swallowed\n"));
    // The two writes are the first sync and the key press. The sync brings display 2 from 0.8 to
    // the main display's 0.4, and the key then raises both by 0.0625 to 0.4625.
    EXPECT_TRUE(contains(interactive.out, "display 1 brightness=0.4625 main writes=2\n")) << interactive.out;
    EXPECT_TRUE(contains(interactive.out, "display 2 brightness=0.4625 writes=2\n")) << interactive.out;
    // The bar has 20 cells: 0.4625 * 20 = 9.25, drawn as 9 filled and 11 empty ones.
    EXPECT_TRUE(contains(interactive.out, "  display 2 [#########-----------] 0.4625\n")) << "the picture";
}

TEST(SessionTest, CommandsAfterLaunchRunInsideTheApplicationAndAfterQuit)
{
    // The show commands still work after the quit, and the state can still be read, now marked as
    // terminating.
    const Outcome result = run("display add 1 0.5 main\nlaunch\nadvance 0\nquit\nshow state\nshow workspace\n"
                           "show status\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "isTerminating: true\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "statusItem: absent\n"));
    EXPECT_FALSE(contains(result.out, "terminate\n")) << "the system's quit is not the program's action";
    EXPECT_TRUE(contains(result.out, "status: absent\n"));
}

TEST(SessionTest, TheMenusQuitIsAnOutwardAction)
{
    // The counterpart of the quit command above: here the program itself asks to end, so the
    // workspace record has to hold a terminate entry.
    const Outcome result = run("display add 1 0.5 main\ndefaults hasSeenSetup true\nlaunch\nadvance 0\n"
                           "menu click \"Quit Lumeno\"\nshow workspace\nshow state\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "terminate\n")) << result.out;
    EXPECT_TRUE(contains(result.out, "isTerminating: true\n"));
}

TEST(SessionTest, ShowsStateAsAbsentBeforeLaunch)
{
    // A script stops at its first error, so getting the output of all three commands also shows
    // that asking before launch is not one.
    EXPECT_EQ(run("show state\nshow window\nshow tap\n").out, "state: absent\nwindow: absent\ntap: none\ntap.created: 0\n");
}

TEST(SessionTest, AnIncompleteServiceCountsAsUnavailable)
{
    // Having only one of the two calls is no better than having none: all three forms must lead to
    // the same state.
    for (const char* service : {"missing", "missing-get", "missing-set"}) {
        const Outcome result = run(std::string("display add 1 0.5 main\nservice ") + service +
                               "\nlaunch\nadvance 0\nshow state\n");
        EXPECT_TRUE(contains(result.out, "displayState: serviceUnavailable\n")) << service;
    }
    // A later service command replaces the earlier one, so the state at launch is what counts.
    const Outcome restored = run("display add 1 0.5 main\nservice missing\nservice ok\nlaunch\nadvance 0\nshow state\n");
    EXPECT_TRUE(contains(restored.out, "displayState: available\n"));
}

TEST(SessionTest, TheSettingsFallBackToTheApplicationByItsIdentifier)
{
    const std::string untrusted = "display add 1 0.5 main\ntrusted no\nsettings-pane fail\n";
    const std::string open = "launch\nadvance 0\nwindow click \"Open System Settings\"\nshow workspace\n";

    const Outcome found = run(untrusted + open);
    EXPECT_EQ(found.status, 0) << found.err;
    // The pieces form one string, so this checks the order as well: the prompt, then the settings
    // link, and the application only after the link has failed.
    EXPECT_TRUE(contains(found.out, "accessibilityPrompt\n"
                                    "openURL \"x-apple.systempreferences:com.apple.preference.security"
                                    "?Privacy_Accessibility\" -> fail\n"
                                    "openApplication \"com.apple.systempreferences\"\n"))
        << found.out;

    // The link fails again, but with the application missing no attempt to open it is recorded.
    const Outcome missing = run(untrusted + "settings-app missing\n" + open);
    EXPECT_FALSE(contains(missing.out, "openApplication")) << missing.out;
}

TEST(SessionTest, PrintsTheFormsTheScenariosLeaveOut)
{
    // Key events in every form, echoed as written; the display flags and the
    // failing calls; the About panel, the updater, and the outward actions
    // that the menu and the window lead to.
    const std::string displays = "display add 1 0.5 main\ndisplay add 2 0.7\n";
    const std::string running = "defaults hasSeenSetup true\nlaunch\nadvance 0\n";
    struct Case {
        std::string script;
        const char* output;
    };
    // Output is compared whole, so an extra line fails a case too. In the second case the write to
    // display 1 and the read of display 2 fail; failed writes are not counted, so both show
    // writes=0. The list error is set only after launch, so the listing at t=0.000 still succeeds,
    // and the advance of 0.4 just reaches the next one, which fails.
    const Case cases[] = {
        {"display add 1 0.5 main\n" + running +
             "keycode 0x90 down\nkeycode 12 up\nsysdefined 8 0x20A00\nsysdefined 8 -1\n",
         "keycode 0x90 down -> swallowed\n"
         "keycode 12 up -> passed\n"
         "sysdefined 8 0x20A00 -> swallowed\n"
         "sysdefined 8 -1 -> passed\n"},
        {displays + "display readable 2 no\ndisplay writable 1 no\n" + running +
             "displays list-error yes\nwake\nadvance 0.4\nshow displays\nshow io\n",
         "display 1 brightness=0.5000 main unwritable writes=0\n"
         "display 2 brightness=0.7000 unreadable writes=0\n"
         "t=0.000 list -> 1,2\n"
         "t=0.000 read 1 -> 0.5000\n"
         "t=0.000 read 2 -> fail\n"
         "t=0.000 write 1 0.5000 -> fail\n"
         "t=0.400 list -> error\n"},
        {"display add 1 0.5 main\n" + running +
             "menu click \"About Lumeno\"\nmenu click \"Check for Updates\u2026\"\n"
             "show about\nshow updater\nshow workspace\n",
         "about: 1\n"
         "about.applicationName: \"Lumeno\"\n"
         "about.credits.1: \"Verrow\\n\"\n"
         "about.credits.2: \"lumeno.app\" link=https://lumeno.app\n"
         "updater.started: true\n"
         "updater.automaticChecks: false\n"
         "updater.automaticDownloads: false\n"
         "updater.checks: 1\n"
         "activate\n"
         "checkForUpdates\n"},
        {"display add 1 0.5 main\nbundle /home/user/Downloads/Lumeno.app\nlaunch\nadvance 0\n"
         "window click \"Show in Finder\"\nshow workspace\n",
         "activate\n"
         "reveal \"/home/user/Downloads/Lumeno.app\"\n"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.script);
        // Checked ahead of the output so that a script that stopped early shows its reason first.
        EXPECT_EQ(result.err, "") << c.script;
        EXPECT_EQ(result.out, c.output) << c.script;
    }
}

TEST(SessionTest, AnotherInstanceEndsTheLaunchAtOnce)
{
    const Outcome result = run("other-instance yes\nlaunch\nshow workspace\nshow status\nreopen\n");
    EXPECT_EQ(result.err, "error: line 5: Lumeno is not running\n");
    EXPECT_EQ(result.out, "terminate\nstatus: absent\n");
}

TEST(SessionTest, APresetRunsFirstWithoutLineNumbers)
{
    const Outcome result =
        run("show displays\nbogus\n", Session::Mode::script, {"display add 3 0.25 main", "display add 4 0.5"});
    EXPECT_EQ(result.out, "display 3 brightness=0.2500 main writes=0\ndisplay 4 brightness=0.5000 writes=0\n");
    EXPECT_EQ(result.err, "error: line 2: unknown command: bogus\n");
}

TEST(SessionTest, HelpListsEveryCommand)
{
    const Outcome result = run("help\n");
    // Looks for each synopsis as a substring, so the help may put other text around it without
    // failing the test.
    for (const char* synopsis : {"display add ID BRIGHTNESS [main]", "login after-register STATUS", "advance SECONDS",
                                 "sysdefined SUBTYPE DATA1", "menu click \"TITLE\"", "window close", "show SECTION",
                                 "session-active"}) {
        EXPECT_TRUE(contains(result.out, synopsis)) << synopsis;
    }
}

} // namespace
