// This login session turning active again, found through a stand-in logind
// on a private system bus.
#include "platform/linux/session/SessionActivityWatcher.h"

#include "PrivateBus.h"
#include "StandIns.h"
#include "WaitUntil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using lumeno::platform::SessionActivityWatcher;
using lumeno::testing::FakeLogind;
using lumeno::testing::PrivateBus;
using lumeno::testing::RecordingLog;
using lumeno::testing::waitUntil;

constexpr unsigned ourProcess = 4242;

class SessionActivityWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        logind = std::make_unique<FakeLogind>(bus.connect(QStringLiteral("logind")), QStringLiteral("34"), ourProcess);
        ASSERT_TRUE(logind->ready());
    }
    // Watches until the first value of Active is known.
    void watch(const QString& sessionId, unsigned processId = ourProcess)
    {
        // The spy is attached right after construction, before the test waits for anything, so it
        // can count a signal that comes with the first value. Call settle() afterwards where the
        // test needs that value.
        watcher = std::make_unique<SessionActivityWatcher>(bus.connect(QStringLiteral("lumeno")), log.logger(),
                                                           sessionId, processId);
        activations = std::make_unique<QSignalSpy>(watcher.get(), &SessionActivityWatcher::didBecomeActive);
    }
    void settle() { ASSERT_TRUE(waitUntil([&] { return watcher->lastKnownActive().has_value(); })); }

    PrivateBus bus{PrivateBus::Kind::system};
    std::unique_ptr<FakeLogind> logind;
    RecordingLog log;
    std::unique_ptr<SessionActivityWatcher> watcher;
    std::unique_ptr<QSignalSpy> activations;
    // Needs watch() to have been called, as the spy does not exist before.
    int turnedActive() const { return static_cast<int>(activations->count()); }
};

TEST_F(SessionActivityWatcherTest, TurningActiveIsDeliveredOnceAndTheFirstValueIsNoChange)
{
    watch(QStringLiteral("34"));
    settle();
    EXPECT_EQ(watcher->sessionPath(), FakeLogind::sessionPath);
    // Learning the first value does not count as turning active, whatever that value is.
    EXPECT_EQ(turnedActive(), 0);

    logind->session().setActive(false);
    logind->session().setActive(true);
    ASSERT_TRUE(waitUntil([&] { return turnedActive() == 1; }));
    logind->session().setActive(true); // no change
    logind->session().setActive(false);
    // Messages from one sender arrive in order, so once this false is known the repeated true
    // before it has been handled too, and the count below is final. An optional without a value
    // does not equal false, so the wait cannot end early.
    ASSERT_TRUE(waitUntil([&] { return watcher->lastKnownActive() == false; }));
    EXPECT_EQ(turnedActive(), 1);
    logind->session().setActive(true);
    ASSERT_TRUE(waitUntil([&] { return turnedActive() == 2; }));
}

TEST_F(SessionActivityWatcherTest, FindsTheSessionByItsIdOrElseByOurProcess)
{
    struct Case {
        const char* sessionId;
        unsigned processId;
        bool found;
    };
    // Process 1 in the first row can't be found, so only the id can lead to the session. The
    // second row turns this round, with an id logind does not know and a process it does.
    const Case cases[] = {
        {"34", 1, true},          // the id the session manager gave us
        {"c17", ourProcess, true}, // a stale id: the lookup by process finds it
        {"", ourProcess, true},
        {"", 1, false},           // not in any session: one line in the log, nothing else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("session id '") + c.sessionId + "', process " + std::to_string(c.processId));
        // The log is shared by all rows, and a line left from an earlier one would spoil the check
        // for an empty log.
        log.lines.clear();
        watch(QString::fromLatin1(c.sessionId), c.processId);
        if (c.found) {
            settle();
            EXPECT_EQ(watcher->sessionPath(), FakeLogind::sessionPath);
            EXPECT_TRUE(log.lines.empty());
        } else {
            // With no session there is no Active value to wait for, so the log line is the sign
            // that the lookup has ended.
            ASSERT_TRUE(waitUntil([&] { return !log.lines.empty(); }));
            EXPECT_TRUE(log.mentions("Could not find this login session"));
            EXPECT_TRUE(watcher->sessionPath().isEmpty());
        }
        // Ends this row's watcher before the next one is made on a connection of the same name.
        watcher.reset();
    }
}

TEST_F(SessionActivityWatcherTest, AnnouncementsFromAnotherPeerAreIgnored)
{
    watch(QStringLiteral("34"));
    settle();
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    // False and then true would count as one turn to active if the watcher believed them. Path,
    // interface and property match logind's own announcement, and only the sender differs.
    for (bool active : {false, true}) {
        lumeno::testing::emitSignal(impostor, FakeLogind::sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("PropertiesChanged"),
                                    {QStringLiteral("org.freedesktop.login1.Session"),
                                     QVariantMap{{QStringLiteral("Active"), active}}, QStringList{}});
    }
    // logind's own announcement, sent after the impostor's, arrives after them.
    logind->session().setActive(false);
    ASSERT_TRUE(waitUntil([&] { return watcher->lastKnownActive() == false; }));
    EXPECT_EQ(turnedActive(), 0);
    // The real logind is still heard after the impostor, so ignoring the one has not cut off the
    // other.
    logind->session().setActive(true);
    ASSERT_TRUE(waitUntil([&] { return turnedActive() == 1; }));
}

} // namespace
