// Lumeno's session with the desktop portal's global shortcuts, against a
// stand-in portal on a private session bus.
#include "PrivateBus.h"
#include "RecordingLog.h"
#include "StandInPortal.h"
#include "WaitUntil.h"

#include "platform/linux/bus/SessionConnection.h"
#include "platform/linux/portal/GlobalShortcutsClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace lumeno::testing {
namespace {

using platform::portal::GlobalShortcutsClient;
using platform::portal::ShortcutsState;
using Dialog = StandInPortal::Dialog;

// Runs a real GlobalShortcutsClient over D-Bus against StandInPortal objects on a private bus and
// checks the states, key events, approval, log lines and portal calls that follow. A test starts a
// portal with a chosen behaviour, starts the client and waits for a state, because the answers
// arrive asynchronously. The client's callbacks write into the fixture's keys and approval, which
// the tests then compare. To show that a signal was ignored, a test sends another that must be
// heard after it, waits for that one and looks at what was recorded.
const QString up = QStringLiteral("brightness-up");
const QString down = QStringLiteral("brightness-down");

// GoogleTest builds a new fixture for each test, but the tests that loop over a table share one
// fixture among their cases and so have to reset what the previous case left behind.
class GlobalShortcutsClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running()); }

    // Earlier portals stay alive in the vector, so a test can go on sending from one that has lost
    // its name. The reference stays valid as the vector grows, since the elements are pointers,
    // but not past portals.clear(). Connection names count up from portal0.
    StandInPortal& startPortal(StandInPortal::Behaviour behaviour)
    {
        portals.push_back(std::make_unique<StandInPortal>(bus, QStringLiteral("portal%1").arg(portals.size()), behaviour));
        return *portals.back();
    }

    GlobalShortcutsClient& startClient(bool approvedBefore = false)
    {
        return startClient(bus.connect(QStringLiteral("lumeno")), approvedBefore);
    }

    // Replaces any earlier client, which is destroyed by the assignment before the new one is
    // started, so two clients never record into keys at once.
    GlobalShortcutsClient& startClient(QDBusConnection connection, bool approvedBefore)
    {
        client = std::make_unique<GlobalShortcutsClient>(
            std::move(connection),
            GlobalShortcutsClient::Settings{.applicationId = QStringLiteral("org.lumeno.Lumeno"),
                                            .upDescription = QStringLiteral("Brighter"),
                                            .downDescription = QStringLiteral("Darker"),
                                            .approvedBefore = approvedBefore},
            log.logger());
        // The callbacks are in place before start(), so nothing the client reports from then on
        // can be missed.
        client->onActivated = [this](BrightnessDirection direction) { keys.push_back({direction, true}); };
        client->onDeactivated = [this](BrightnessDirection direction) { keys.push_back({direction, false}); };
        client->onApprovalChanged = [this](bool approved) { approval = approved; };
        client->start();
        return *client;
    }

    // Passes at once if the client is already in that state. Where the state may be left over from
    // an earlier step, wait for other evidence first, such as a call the new portal received.
    bool settlesIn(ShortcutsState state)
    {
        return waitUntil([&] { return client->state() == state; });
    }

    // A release of the up key as the last thing the portal sends: once the
    // client has heard it, it has heard everything sent before.
    void hearAll(StandInPortal& portal)
    {
        // This works only while keys does not already end with an up release, or the wait would
        // pass before the new one arrived. It also relies on the client handing on releases when
        // it is not bound; only presses are held back then. The release stays in keys, so expected
        // lists end with it.
        portal.deactivate(up);
        ASSERT_TRUE(waitUntil([&] { return !keys.empty() && keys.back() == Key{BrightnessDirection::up, false}; }));
    }

    struct Key {
        BrightnessDirection direction;
        bool down;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Destruction runs in reverse order of declaration: the client goes before the portals, the
    // log and the bus.
    PrivateBus bus;
    RecordingLog log;
    std::vector<std::unique_ptr<StandInPortal>> portals;
    std::unique_ptr<GlobalShortcutsClient> client;
    std::vector<Key> keys;
    // Empty means the client never reported a change, which is different from reporting false.
    std::optional<bool> approval;
};

// The client was not approved before, so an outcome without approval is no change and the callback
// must stay silent: those rows expect an empty approval, not false.
TEST_F(GlobalShortcutsClientTest, TheDialogsOutcomeIsWhatListShortcutsConfirms)
{
    const struct {
        const char* name;
        Dialog dialog;
        // In the portal API the outcome comes as a Response signal, separate from the method's
        // reply, so the client has to cope with either order.
        bool respondsBeforeReplying;
        ShortcutsState state;
        std::optional<bool> approval;
        const char* logSays;
    } cases[] = {
        {"approved", Dialog::approve, false, ShortcutsState::bound, true, "bound through the desktop portal"},
        {"approved, quick portal", Dialog::approve, true, ShortcutsState::bound, true, "bound through"},
        {"declined", Dialog::decline, false, ShortcutsState::declined, std::nullopt, "declined"},
        {"failed", Dialog::fail, false, ShortcutsState::failed, std::nullopt, "BindShortcuts failed: response 2"},
        {"success that binds nothing", Dialog::bindNothing, false, ShortcutsState::unbound, std::nullopt,
         "did not bind both"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        portals.clear();
        // The old client must be gone before the next portal starts: a client left without a
        // portal picks up the next one by itself and would add its own calls to the counts.
        client.reset();
        approval.reset();
        // Without this, the first case's "bound through the desktop portal" would also match the
        // second case's "bound through" and make the count 2.
        log.messages.clear();
        StandInPortal& portal = startPortal({.dialog = c.dialog, .respondsBeforeReplying = c.respondsBeforeReplying});
        startClient();
        ASSERT_TRUE(settlesIn(ShortcutsState::notApproved)) << describe(client->state());
        EXPECT_EQ(portal.count(QStringLiteral("BindShortcuts")), 0) << "asked before the person wanted it";

        client->requestBinding();
        ASSERT_TRUE(settlesIn(c.state)) << describe(client->state());
        EXPECT_EQ(approval, c.approval);
        EXPECT_EQ(log.countContaining(c.logSays), 1);
        // These are the triggers the client asked for, so they are the same whichever way the
        // dialog ends.
        const std::map<QString, QString> expected{{up, QStringLiteral("XF86MonBrightnessUp")},
                                                  {down, QStringLiteral("XF86MonBrightnessDown")}};
        EXPECT_EQ(portal.requestedTriggers(), expected);
    }
}

TEST_F(GlobalShortcutsClientTest, WithoutAPortalOrItsShortcutsAClickAsksOnceAndNothingElse)
{
    const struct {
        const char* name;
        bool portalRuns;
    } cases[] = {{"no portal", false}, {"a portal without global shortcuts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        portals.clear();
        client.reset();
        log.messages.clear();
        if (c.portalRuns) {
            startPortal({.offersGlobalShortcuts = false});
        }
        startClient();
        ASSERT_TRUE(settlesIn(ShortcutsState::noPortal));
        // Taken before the click, so that the check below measures only the one query the click
        // adds.
        const int asked = c.portalRuns ? portals.back()->count(QStringLiteral("Get")) : 0;
        // The click asks the bus for the portal by name, which starts one
        // that is installed but not running; here nothing more comes of it.
        client->requestBinding();
        // Checked without waiting, so requestBinding() has to log this before it returns.
        EXPECT_EQ(log.countContaining("Starting the desktop portal"), 1);
        ASSERT_TRUE(settlesIn(ShortcutsState::noPortal));
        // Here running out of time is the expected result: the state must stay as it is for the
        // full 200 ms.
        EXPECT_FALSE(waitUntil([&] { return client->state() != ShortcutsState::noPortal; },
                               std::chrono::milliseconds(200)))
            << "retried by itself";
        if (c.portalRuns) {
            EXPECT_EQ(portals.back()->count(QStringLiteral("Get")), asked + 1);
            for (const char* method : {"Register", "CreateSession", "BindShortcuts"}) {
                EXPECT_EQ(portals.back()->count(QLatin1String(method)), 0) << method;
            }
        }
    }
}

TEST_F(GlobalShortcutsClientTest, TheSessionNamesTheShortcutsOnceWantedUnderTheSameTokenEveryLaunch)
{
    // Takes the last part of the session path, so ".../session/1_99/other" gives "other". The part
    // before it depends on the connection and may differ between launches.
    const auto tokenOf = [](const QString& session) { return session.section(QLatin1Char('/'), -1); };
    StandInPortal& portal = startPortal({});
    startClient();
    ASSERT_TRUE(settlesIn(ShortcutsState::notApproved));
    EXPECT_TRUE(portal.idsAtCreation().isEmpty()) << "shortcuts named before the person wanted them";
    EXPECT_EQ(tokenOf(portal.lastSession()), QStringLiteral("lumeno"));

    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    // The request led to a second session that names both ids, since the one made at launch had
    // named none.
    EXPECT_EQ(portal.idsAtCreation(), (QStringList{up, down}));

    // The next launch, on a connection of its own.
    startClient(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));
    EXPECT_EQ(portal.idsAtCreation(), (QStringList{up, down}));
    EXPECT_EQ(tokenOf(portal.lastSession()), QStringLiteral("lumeno"));
}

// Approval and usable keys are separate: the portal can accept both shortcuts and still assign no
// trigger. The client then reports the approval but drops presses, so of the two signals sent only
// the release is recorded.
TEST_F(GlobalShortcutsClientTest, ShortcutsRegisteredWithoutAKeyAreNotBoundUntilTheyHaveOne)
{
    StandInPortal& portal = startPortal({.assignsKeys = false});
    startClient();
    ASSERT_TRUE(settlesIn(ShortcutsState::notApproved));
    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::withoutKeys)) << describe(client->state());
    EXPECT_EQ(approval, true) << "the person approved; only the keys are missing";
    EXPECT_EQ(log.countContaining("without a key"), 1);
    EXPECT_EQ(log.countContaining("another binding of the keys"), 0);
    portal.activate(up);
    hearAll(portal);
    EXPECT_EQ(keys, (std::vector<Key>{{BrightnessDirection::up, false}}));

    // The person assigns the keys in the desktop's settings and asks again.
    portal.behaviour.assignsKeys = true;
    // Counted before asking again, as the launch and the first request have already made their own
    // calls.
    const int sessions = portal.count(QStringLiteral("CreateSession"));
    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    EXPECT_EQ(portal.count(QStringLiteral("CreateSession")), sessions) << "a new session was not needed";
}

TEST_F(GlobalShortcutsClientTest, OnlyOurSessionsShortcutsFromThePortalsOwnerArePressed)
{
    StandInPortal& portal = startPortal({});
    startClient(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << "an earlier approval binds at launch";
    // Someone else on the bus, speaking the portal's signals for our session.
    StandInPortal impostor(bus, QStringLiteral("impostor"), {});
    // The real portal holds the well-known name, so the impostor differs from it only by its
    // sender. Had it won the name, its signals would be genuine and the test would prove nothing.
    ASSERT_FALSE(impostor.owned());

    impostor.activate(up, portal.lastSession());
    // Gets the forged press out before the real portal sends anything, so that hearAll() on the
    // real portal covers it too.
    impostor.sync();
    portal.activate(QStringLiteral("brightness-sideways"));
    portal.activate(up, QStringLiteral("/org/freedesktop/portal/desktop/session/1_99/other"));
    portal.activate(down);
    portal.deactivate(down);
    hearAll(portal);
    // Six signals went out and three count. The forged sender, the unknown id and the foreign
    // session would each have shown up as an extra press.
    EXPECT_EQ(keys, (std::vector<Key>{{BrightnessDirection::down, true},
                                      {BrightnessDirection::down, false},
                                      {BrightnessDirection::up, false}}));
}

TEST_F(GlobalShortcutsClientTest, ARestartedPortalGetsANewSessionAndTheKeysBoundAgain)
{
    StandInPortal& first = startPortal({.offersRegistry = true});
    startClient();
    ASSERT_TRUE(settlesIn(ShortcutsState::notApproved));
    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));
    EXPECT_EQ(first.registeredApplicationId(), QStringLiteral("org.lumeno.Lumeno"));
    // indexOf() gives -1 for a call that was never made, so this shows the order only; the
    // application id above shows that Register arrived.
    EXPECT_LT(first.calls().indexOf(QStringLiteral("Register")), first.calls().indexOf(QStringLiteral("CreateSession")));

    // Gives up the name but keeps the connection, which lets the old portal send a stray signal
    // further down.
    first.releaseName();
    ASSERT_TRUE(settlesIn(ShortcutsState::noPortal));
    StandInPortal& second = startPortal({.offersRegistry = true});
    // Nobody calls requestBinding() here: the approval given to the first portal carries over, and
    // one session with one bind is enough.
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    EXPECT_EQ(second.count(QStringLiteral("CreateSession")), 1);
    EXPECT_EQ(second.count(QStringLiteral("BindShortcuts")), 1);

    // The old portal process, still on the bus, is nobody now.
    first.activate(up, second.lastSession());
    first.sync();
    second.activate(down);
    hearAll(second);
    EXPECT_EQ(keys, (std::vector<Key>{{BrightnessDirection::down, true}, {BrightnessDirection::up, false}}));

    // What takes over next has no global shortcuts: no session is tried.
    second.releaseName();
    StandInPortal& third = startPortal({.offersGlobalShortcuts = false});
    // The client also passes through noPortal when the second portal leaves. Waiting for the query
    // first makes sure the state below is its verdict on the third.
    ASSERT_TRUE(waitUntil([&] { return third.count(QStringLiteral("Get")) >= 1; }));
    ASSERT_TRUE(settlesIn(ShortcutsState::noPortal));
    for (const char* method : {"Register", "CreateSession", "BindShortcuts"}) {
        EXPECT_EQ(third.count(QLatin1String(method)), 0) << method;
    }
}

TEST_F(GlobalShortcutsClientTest, ASessionClosedByThePortalUnbindsUntilThePersonAsksAgain)
{
    StandInPortal& portal = startPortal({});
    startClient(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));
    portal.closeSession();
    ASSERT_TRUE(settlesIn(ShortcutsState::closed));
    EXPECT_EQ(log.countContaining("closed Lumeno's shortcuts session"), 1);
    const QString closed = portal.lastSession();
    EXPECT_EQ(portal.count(QStringLiteral("CreateSession")), 1) << "a closed session is not reopened by itself";
    // The new session has the same path (the token stays), so what counts
    // is when the signal comes: a press while closed is nobody's.
    portal.activate(up, closed);
    // Sends the press out before the new session is requested; afterwards the same path would make
    // it a valid one.
    portal.sync();

    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));
    EXPECT_EQ(portal.count(QStringLiteral("CreateSession")), 2);
    hearAll(portal);
    EXPECT_EQ(keys, (std::vector<Key>{{BrightnessDirection::up, false}})) << "the closed session still counts";
}

// ConfigureShortcuts exists from version 2 of the portal interface. With version 1 each request
// takes a new session and a new bind: one session at launch and two for the requests make 3, with
// 2 binds. With version 2 the launch session serves throughout, bound once and then configured
// once.
TEST_F(GlobalShortcutsClientTest, AskingAgainOpensTheDesktopsDialogAsTheVersionAllows)
{
    const struct {
        std::uint32_t version;
        int sessions;
        int binds;
        int configures;
    } cases[] = {{1, 3, 2, 0}, {2, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        portals.clear();
        client.reset();
        StandInPortal& portal = startPortal({.dialog = Dialog::bindNothing, .version = c.version});
        startClient();
        ASSERT_TRUE(settlesIn(ShortcutsState::notApproved));
        client->requestBinding();
        ASSERT_TRUE(settlesIn(ShortcutsState::unbound));

        // The person cleared the desktop's own binding and tries again.
        portal.behaviour.dialog = Dialog::approve;
        client->requestBinding();
        ASSERT_TRUE(settlesIn(ShortcutsState::bound));
        EXPECT_EQ(portal.count(QStringLiteral("CreateSession")), c.sessions);
        EXPECT_EQ(portal.count(QStringLiteral("BindShortcuts")), c.binds);
        EXPECT_EQ(portal.count(QStringLiteral("ConfigureShortcuts")), c.configures);
    }
}

// Both shortcuts are needed for the bound state. Losing one unbinds the session and withdraws the
// approval, and when both are back the client is bound again without a request.
TEST_F(GlobalShortcutsClientTest, ShortcutsRemovedOnTheDesktopAreFollowed)
{
    StandInPortal& portal = startPortal({});
    startClient(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));
    portal.changeShortcuts({up});
    ASSERT_TRUE(settlesIn(ShortcutsState::unbound));
    EXPECT_EQ(approval, false) << "a removal by the person is not undone at the next launch";
    portal.activate(up);
    hearAll(portal);
    EXPECT_EQ(keys, (std::vector<Key>{{BrightnessDirection::up, false}})) << "a half-bound session's key counted";
    portal.changeShortcuts({up, down});
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));
}

TEST_F(GlobalShortcutsClientTest, ARestartedSessionBusGetsItsPortalsNewSessionAndTheKeysBoundAgain)
{
    platform::SessionConnection session(QString::fromStdString(bus.address()), log.logger());
    startPortal({});
    startClient(session.current(), true);
    client->follow(session);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound));

    // The bus goes, and with it the portal; on the new bus a portal of its
    // own answers, and the client finds it there without being asked.
    bus.restart();
    ASSERT_TRUE(bus.running());
    StandInPortal& renewed = startPortal({});
    // The state alone could still be the one from the old bus, so the bind call seen by the new
    // portal has to come with it.
    ASSERT_TRUE(waitUntil([&] {
        return renewed.count(QStringLiteral("BindShortcuts")) == 1 && client->state() == ShortcutsState::bound;
    })) << describe(client->state());
    EXPECT_EQ(renewed.idsAtCreation(), (QStringList{up, down}));
    renewed.activate(down);
    hearAll(renewed);
    EXPECT_EQ(keys, (std::vector<Key>{{BrightnessDirection::down, true}, {BrightnessDirection::up, false}}));
}

} // namespace
} // namespace lumeno::testing
