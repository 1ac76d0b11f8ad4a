/*
 * Runs real QtApplication objects through launch, reopening and termination and compares the
 * delegate's recorded calls with the exact order expected. Each test builds its own application
 * and delegate, and those that could wait forever also start a watchdog that ends the loop and
 * marks the test as failed through its flag. The later tests bring termination in from outside, by
 * key events sent to windows and by signals raised in this process.
 */
#include "platform/linux/desktop/QtApplication.h"
#include "platform/linux/desktop/TerminationSignals.h"

#include "RecordingDelegate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

using lumeno::platform::ActivationRequest;
using lumeno::platform::QtApplication;
using lumeno::platform::TerminationSignals;
using lumeno::testing::RecordingDelegate;

// Ends a test that would otherwise hang, without hiding the failure.
class Watchdog {
public:
    // The timer's callback uses both the application and this object. A watchdog must therefore be
    // declared after its application, so that it is destroyed first. 10000 ms leaves ten seconds
    // for a loop that normally ends at once.
    explicit Watchdog(QtApplication& application)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&application, this] {
            fired = true;
            application.terminate();
        });
        timer.start(10000);
    }
    bool fired = false;

private:
    QTimer timer;
};

TEST(QtApplication, LaunchesOnceTheLoopRunsAndTerminatesOnce)
{
    QtApplication application;
    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    // The second call must have no effect: the expected list below holds a single
    // "will-terminate".
    delegate.onLaunch = [&] {
        application.terminate();
        application.terminate();
    };
    Watchdog watchdog(application);
    // Setting the delegate must not launch anything; that waits for run().
    EXPECT_TRUE(delegate.calls.empty());
    application.run();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "will-terminate"}));
}

TEST(QtApplication, ALoopStoppedByOthersStillEndsThroughWillTerminate)
{
    // The session manager's "die" at logout quits Qt's loop directly.
    QtApplication application;
    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    // The zero timer postpones quit() until the launch callback has returned, so the loop is
    // stopped from inside itself and not by terminate().
    delegate.onLaunch = [] { QTimer::singleShot(0, [] { QCoreApplication::quit(); }); };
    Watchdog watchdog(application);
    application.run();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "will-terminate"}));
}

TEST(QtApplication, TerminatedBeforeRunningNeverLaunches)
{
    QtApplication application;
    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    application.terminate();
    // Has to return at once, without launching and without a second "will-terminate".
    application.run();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"will-terminate"}));
}

TEST(QtApplication, AReopenBeforeLaunchIsAnsweredRightAfterIt)
{
    QtApplication application;
    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    // Sent before run(), so the request has to be kept until the launch has been reported.
    application.reopen({std::string("token"), std::nullopt});
    delegate.onReopen = [&] { application.terminate(); };
    Watchdog watchdog(application);
    application.run();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "reopen", "will-terminate"}));
    EXPECT_EQ(application.lastActivationRequest().activationToken, "token");
}

TEST(QtApplication, AnswersWithThePresentDaySystemVersion)
{
    // The program activates windows the modern way from 14 on.
    EXPECT_GE(QtApplication().osMajorVersion(), 14);
}

// Sends a key press to `window` as the window system would deliver it.
void press(QWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // sendEvent() delivers synchronously, so whatever the key causes has already happened when
    // this function returns.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&window, &event);
}

TEST(QtApplication, CtrlQInAnyWindowTerminatesButNotUnderAModalWindow)
{
    QtApplication application;
    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    QWindow window;
    window.show();

    // Each of these two has only half of the combination: the right key without Ctrl, then Ctrl
    // with another key.
    press(window, Qt::Key_Q, Qt::NoModifier);
    press(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(delegate.calls.empty()) << "only the Quit key ends Lumeno";

    QWindow alert;
    alert.setModality(Qt::ApplicationModal);
    alert.show();
    // Makes sure Qt really regards the alert as modal; otherwise the next check could pass for the
    // wrong reason.
    ASSERT_EQ(QGuiApplication::modalWindow(), &alert);
    press(alert, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(delegate.calls.empty()) << "an open alert waits for its answer";
    alert.hide();

    press(window, Qt::Key_Q, Qt::ControlModifier);
    // The loop never runs in this test, so the delegate hears of the termination directly from the
    // key press.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"will-terminate"}));
}

// The parameter is the signal number to raise.
class SignalTermination : public ::testing::TestWithParam<int> {};

TEST_P(SignalTermination, EndsThroughWillTerminate)
{
    QtApplication application;
    RecordingDelegate delegate;
    application.setDelegate(&delegate);
    auto watcher = TerminationSignals::install();
    ASSERT_NE(watcher, nullptr);
    std::vector<int> received;
    watcher->onSignal = [&](int signal) {
        received.push_back(signal);
        application.terminate();
    };
    // Raised once the loop runs and after onSignal was set, so the signal finds both the watcher
    // and a loop to end.
    delegate.onLaunch = [] { std::raise(GetParam()); };
    Watchdog watchdog(application);
    application.run();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(received, std::vector<int>{GetParam()});
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "will-terminate"}));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, SignalTermination, ::testing::Values(SIGTERM, SIGINT));

// Signal handlers belong to the whole process, so a watcher must put back what it found and two
// must not overlap.
TEST(TerminationSignals, OnlyOneWatcherAtATimeAndTheOldHandlerComesBack)
{
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        // The inner scope ends the first watcher's life before the handler is read again.
        auto first = TerminationSignals::install();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(TerminationSignals::install(), nullptr);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // With the first watcher gone, installing works again; a refused attempt in between must not
    // have blocked it.
    EXPECT_NE(TerminationSignals::install(), nullptr);
}

} // namespace
