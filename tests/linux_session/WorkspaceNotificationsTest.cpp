// Sleep, wake, the session turning active and the screens waking, from a
// stand-in logind on a private system bus and a stand-in screen saver on a
// private session bus, delivered through the real DesktopWorkspace.
#include "platform/linux/session/DesktopWorkspace.h"

#include "PrivateBus.h"
#include "StandIns.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using lumeno::platform::DesktopWorkspace;
using lumeno::platform::SettingsApplicationFinder;
using lumeno::platform::WorkspaceNotification;
using lumeno::testing::FakeLogind;
using lumeno::testing::PrivateBus;
using lumeno::testing::RecordingLog;
using lumeno::testing::waitUntil;

constexpr unsigned ourProcess = 4242;
const QString ourSession = QStringLiteral("34");

// Each test calls start() itself, so it can first change what the workspace will meet, such as a
// logind that refuses locks or a second screen saver. `heard` then collects the notifications in
// the order they were delivered, and most tests compare that whole list.
class WorkspaceNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(systemBus.running() && sessionBus.running()) << "dbus-daemon did not start";
        // Logind is on the bus before the workspace exists, so the first lock request finds an
        // owner to answer it.
        logind = std::make_unique<FakeLogind>(systemBus.connect(QStringLiteral("logind")), ourSession, ourProcess);
        ASSERT_TRUE(logind->ready());
        screenSaverBus = sessionBus.connect(QStringLiteral("screensaver"));
        // The connection has to own this name, because the workspace is expected to ignore
        // screen-saver signals from other peers.
        ASSERT_TRUE(screenSaverBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    void TearDown() override
    {
        // Destroyed by hand because `heard` is declared after `workspace` and would otherwise be
        // destroyed first, while the observers still refer to it. Logind goes second, so the
        // workspace is taken down with its peer still present.
        workspace.reset();
        logind.reset();
    }

    void start(QString sessionId = ourSession)
    {
        DesktopWorkspace::Setup setup{systemBus.connect(QStringLiteral("lumeno-system")),
                                      sessionBus.connect(QStringLiteral("lumeno-session")),
                                      SettingsApplicationFinder({}, {}),
                                      QUrl(QStringLiteral("https://lumeno.example/#setup")),
                                      std::move(sessionId),
                                      ourProcess};
        workspace = std::make_unique<DesktopWorkspace>(std::move(setup), log.logger());
        // `name` is captured by value, so each observer pushes its own notification and not
        // whatever the loop variable holds later.
        for (WorkspaceNotification name :
             {WorkspaceNotification::didWake, WorkspaceNotification::screensDidWake,
              WorkspaceNotification::sessionDidBecomeActive, WorkspaceNotification::willSleep}) {
            workspace->addObserver(name, [this, name] { heard.push_back(name); });
        }
    }
    void screenSaverActive(bool active)
    {
        lumeno::testing::emitSignal(screenSaverBus, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                    QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
                                    {active});
    }

    PrivateBus systemBus{PrivateBus::Kind::system};
    PrivateBus sessionBus{PrivateBus::Kind::session};
    std::unique_ptr<FakeLogind> logind;
    // QDBusConnection has no default constructor, so this is a placeholder until SetUp assigns the
    // real connection.
    QDBusConnection screenSaverBus{QString()};
    RecordingLog log;
    std::unique_ptr<DesktopWorkspace> workspace;
    std::vector<WorkspaceNotification> heard;
};

// Follows one full cycle: the lock taken at start is kept through the will-sleep observers, let go
// after them, and asked for again on wake.
TEST_F(WorkspaceNotificationsTest, SleepIsHeldBackUntilWillSleepIsHandledAndWakeTakesTheLockAgain)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    // Index 0 is what is inhibited and index 3 the mode, in the order Inhibit stores its
    // arguments.
    EXPECT_EQ(logind->inhibitCalls().front().at(0), QStringLiteral("sleep"));
    EXPECT_EQ(logind->inhibitCalls().front().at(3), QStringLiteral("delay"));

    // While will-sleep is being handled, logind must still be waiting for us.
    int locksDuringWillSleep = -1;
    // Samples the pipe from inside the notification. The count must still be 1 there, and the
    // initial -1 would show that this observer did not run at all.
    workspace->addObserver(WorkspaceNotification::willSleep,
                           [&] { locksDuringWillSleep = logind->locksHeld(); });
    logind->prepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(locksDuringWillSleep, 1);
    // The release comes after the observers, so it is waited for and not checked just once.
    EXPECT_TRUE(waitUntil([&] { return logind->locksHeld() == 0; }));

    logind->prepareForSleep(false);
    // The wake notification and the new lock arrive separately, the lock needing a round trip to
    // logind, so both are waited for together.
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2 && logind->locksHeld() == 1; }));
    EXPECT_EQ(heard, (std::vector{WorkspaceNotification::willSleep, WorkspaceNotification::didWake}));
    // One request at start and one on wake; a third would mean that the workspace asks more often
    // than it needs to.
    EXPECT_EQ(logind->inhibitCalls().size(), 2u);
}

// Covers the race in which the grant arrives too late: a lock kept at that point would hold up a
// sleep whose will-sleep has already been handled.
TEST_F(WorkspaceNotificationsTest, ALockGrantedAfterSleepHasBegunIsLetGoAtOnce)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    logind->prepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 0; }));
    // The wake asks for a lock, but the next sleep is announced before the answer is read.
    logind->prepareForSleep(false);
    logind->prepareForSleep(true);
    // Three notifications are sleep, wake and sleep; two calls are the one at start and the one on
    // wake.
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 3 && logind->inhibitCalls().size() == 2; }));
    // The second call has already made its pipe, which counts as held until the workspace closes
    // the descriptor it was given. The workspace's own view is checked along with it, so the two
    // cannot disagree.
    EXPECT_TRUE(waitUntil([&] { return logind->locksHeld() == 0 && !workspace->holdsSleepDelayLock(); }));
    EXPECT_EQ(heard.back(), WorkspaceNotification::willSleep);
}

TEST_F(WorkspaceNotificationsTest, TheScreenSaverEndingIsAScreensWakeAndItsStartIsNothing)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    // If the start were reported as well, its entry would stand ahead of the wake and the
    // comparison at the end would fail.
    screenSaverActive(true);
    screenSaverActive(false);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    // The sleep adds a known last entry, so the list is compared after one more notification has
    // come through and not right after the first.
    logind->prepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector{WorkspaceNotification::screensDidWake, WorkspaceNotification::willSleep}));
}

TEST_F(WorkspaceNotificationsTest, GnomeShellsScreenSaverEndingIsAScreensWakeToo)
{
    QDBusConnection gnomeShell = sessionBus.connect(QStringLiteral("gnome-shell"));
    // A different name from the one SetUp registers, owned by a connection of its own, so both
    // screen savers are present at once.
    ASSERT_TRUE(gnomeShell.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    start();
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    // Sent until heard: the subscription is made without a reply to wait for.
    ASSERT_TRUE(waitUntil([&] {
        // The condition sends the signal anew each time it is evaluated, so one lost before the
        // subscription took effect does no harm.
        lumeno::testing::emitSignal(gnomeShell, QStringLiteral("/org/gnome/ScreenSaver"),
                                    QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"), {false});
        return !heard.empty();
    }));
    // Several of the repeated signals may have been delivered, so the first entry is checked and
    // not the size of the list.
    EXPECT_EQ(heard.front(), WorkspaceNotification::screensDidWake);
}

// The impostors use the right path, interface and member, so the sender is all that sets their
// signals apart from real ones.
TEST_F(WorkspaceNotificationsTest, SignalsFromPeersThatDoNotOwnTheNameAreIgnored)
{
    start();
    // Both subscriptions are in place once the lock is held and the owner's
    // own screen-saver signal has come through.
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    screenSaverActive(false);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));
    QDBusConnection impostorSystem = systemBus.connect(QStringLiteral("impostor-system"));
    QDBusConnection impostorSession = sessionBus.connect(QStringLiteral("impostor-session"));
    // Announces a sleep where the real logind later announces a wake, so a forged signal that got
    // through would appear as willSleep and could not pass for the expected didWake.
    lumeno::testing::emitSignal(impostorSystem, QStringLiteral("/org/freedesktop/login1"),
                                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                {true});
    lumeno::testing::emitSignal(impostorSession, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
                                {false});
    // The owner's own signal, sent after the impostors', arrives after theirs.
    logind->prepareForSleep(false);
    // At least two, not exactly two: an extra entry then ends the wait and fails in the comparison
    // below, where the list is printed.
    ASSERT_TRUE(waitUntil([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard, (std::vector{WorkspaceNotification::screensDidWake, WorkspaceNotification::didWake}));
    // Acting on the forged sleep would have released the lock, so the count is checked as well as
    // the notifications.
    EXPECT_EQ(logind->locksHeld(), 1);
}

TEST_F(WorkspaceNotificationsTest, ARemovedObserverIsNotCalledAgain)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    int calls = 0;
    // Declared ahead of the call so that the lambda can refer to it. It gets its value when
    // addObserver returns, before the first signal is sent.
    lumeno::platform::ObserverToken token{};
    token = workspace->addObserver(WorkspaceNotification::screensDidWake, [&] {
        ++calls;
        // Removes the observer from within its own call, so the workspace must cope with its list
        // changing while it is notifying.
        workspace->removeObserver(token);
    });
    screenSaverActive(false);
    screenSaverActive(false);
    // The fixture's own observer hears both signals, which proves that the second was delivered
    // and that `calls` stayed at 1 because of the removal.
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(calls, 1);
}

TEST_F(WorkspaceNotificationsTest, ARestartedLogindIsAskedForTheLockAgain)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
    logind.reset();
    logind = std::make_unique<FakeLogind>(systemBus.connect(QStringLiteral("logind-again")), ourSession, ourProcess);
    ASSERT_TRUE(logind->ready());
    EXPECT_TRUE(waitUntil([&] { return logind->locksHeld() == 1; }));
}

TEST_F(WorkspaceNotificationsTest, ARefusedLockIsLoggedAndSleepStillArrives)
{
    // Set before start(), since the first request is made without further prompting once the
    // workspace runs.
    logind->refuseLocks(true);
    start();
    ASSERT_TRUE(waitUntil([&] { return log.mentions("No sleep delay lock from logind"); }));
    logind->prepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    // Without a lock nothing delays the sleep, but the notification still has to arrive, and
    // exactly once.
    EXPECT_EQ(heard, std::vector{WorkspaceNotification::willSleep});
}

// Uses no fixture, because the fixture would supply the very peers that have to be absent here.
TEST(WorkspaceWithoutServices, RunsWithOneLineForEachMissingPeer)
{
    RecordingLog log;
    {
        PrivateBus systemBus(PrivateBus::Kind::system); // no logind on it
        ASSERT_TRUE(systemBus.running());
        DesktopWorkspace::Setup setup{systemBus.connect(QStringLiteral("bare-system")),
                                      QDBusConnection(QStringLiteral("no-session-bus")),
                                      SettingsApplicationFinder({}, {}),
                                      QUrl(QStringLiteral("https://lumeno.example/#setup")),
                                      QString(),
                                      ourProcess};
        DesktopWorkspace workspace(std::move(setup), log.logger());
        int heard = 0;
        workspace.addObserver(WorkspaceNotification::willSleep, [&heard] { ++heard; });
        // One line each for the lock, the session lookup and the session bus. The first two depend
        // on answers from the system bus, hence the wait.
        ASSERT_TRUE(waitUntil([&] { return log.lines.size() == 3; }));
        EXPECT_TRUE(log.mentions("No sleep delay lock from logind"));
        EXPECT_TRUE(log.mentions("Could not find this login session"));
        EXPECT_TRUE(log.mentions("No session bus"));
        EXPECT_EQ(heard, 0);
    }
    RecordingLog withoutSystemBus;
    DesktopWorkspace::Setup setup{QDBusConnection(QStringLiteral("no-system-bus")),
                                  QDBusConnection(QStringLiteral("no-session-bus")),
                                  SettingsApplicationFinder({}, {}),
                                  QUrl(),
                                  QString(),
                                  ourProcess};
    DesktopWorkspace workspace(std::move(setup), withoutSystemBus.logger());
    // Checked without waiting: with neither bus connected there is no answer to wait for, so both
    // lines must be logged during construction.
    EXPECT_TRUE(withoutSystemBus.mentions("No system bus"));
    EXPECT_TRUE(withoutSystemBus.mentions("No session bus"));
    // The missing bus is reported once; the lock and the session lookup that depend on it must not
    // add lines of their own.
    EXPECT_EQ(withoutSystemBus.lines.size(), 2u);
}

} // namespace
