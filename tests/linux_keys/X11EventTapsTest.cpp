// The X11 event tap against a real X server of the test's own: XTest types,
// a focused window of another client records what reaches applications.
#include "RecordingLog.h"
#include "TestXClient.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include "platform/linux/x11/X11EventTaps.h"
#include "platform/linux/x11/XServerLink.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace lumeno::platform {
namespace {

using testing::RecordingLog;
using testing::TestXClient;
using testing::waitUntil;
using testing::XvfbServer;
namespace keysym = testing::keysym;

constexpr std::int64_t upKeyCode = 144;
constexpr std::int64_t downKeyCode = 145;
constexpr EventMask keyMask = eventMaskBit(EventType::keyDown) | eventMaskBit(EventType::keyUp) |
                              eventMaskBit(EventType::systemDefined);

// What the program would be: records each call and answers as told.
struct Listener {
    struct Call {
        EventType type;
        std::int64_t keyCode;
        friend bool operator==(const Call&, const Call&) = default;
    };

    std::vector<Call> calls;
    bool swallow = true;
    std::function<void()> whileHandling = [] {};

    static Event* callback(EventTapProxy*, EventType type, Event* event, void* userInfo)
    {
        auto& listener = *static_cast<Listener*>(userInfo);
        listener.calls.push_back({type, event->integerValueField(EventField::keyboardEventKeycode)});
        listener.whileHandling();
        return listener.swallow ? nullptr : event;
    }
};

class X11EventTapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        ASSERT_TRUE(user.connected());
        const auto up = user.keyCodeOf(keysym::monBrightnessUp);
        const auto down = user.keyCodeOf(keysym::monBrightnessDown);
        const auto letter = user.keyCodeOf(keysym::letterA);
        ASSERT_TRUE(up && down && letter) << "the server's keymap lacks a key the tests type";
        upKey = *up;
        downKey = *down;
        letterKey = *letter;
    }

    void TearDown() override
    {
        if (source) {
            source->removeFromMainRunLoop();
        }
        source.reset();
        tap.reset();
    }

    bool createTap()
    {
        tap = taps.createTap(EventTapLocation::session, EventTapPlacement::headInsert, EventTapOptions::activeFilter,
                             keyMask, &Listener::callback, &listener);
        return tap != nullptr;
    }

    bool startTap()
    {
        if (!createTap()) {
            return false;
        }
        source = tap->makeRunLoopSource(0);
        source->addToMainRunLoop();
        return true;
    }

    // Types a letter and waits until the focused window has it. Keys are
    // handled in order, so everything typed before has been settled too,
    // and a keyboard left frozen shows as a timeout here.
    bool settle()
    {
        const auto releases = [this] {
            int count = 0;
            for (const TestXClient::ReceivedKey& key : user.windowKeys()) {
                count += key == TestXClient::ReceivedKey{letterKey, false} ? 1 : 0;
            }
            return count;
        };
        const int before = releases();
        user.tap(letterKey);
        return waitUntil([&] { return releases() > before; });
    }

    // The tap reads its own connection: what the server sent it after the
    // last frozen press may still be on the way when the window has its keys.
    bool heard(std::size_t calls)
    {
        return waitUntil([this, calls] { return listener.calls.size() >= calls; });
    }

    bool windowGot(std::uint8_t keyCode) { return user.windowReceived({keyCode, true}) || user.windowReceived({keyCode, false}); }

    XvfbServer server;
    TestXClient user{server.displayName()};
    RecordingLog log;
    XServerLink link{server.displayName()};
    X11EventTaps taps{server.displayName(), link, log.logger()};
    Listener listener;
    std::unique_ptr<EventTap> tap;
    std::unique_ptr<RunLoopSource> source;
    std::uint8_t upKey = 0;
    std::uint8_t downKey = 0;
    std::uint8_t letterKey = 0;
};

class AnsweredPress : public X11EventTapsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnsweredPress, GoesToTheFocusedWindowOnlyWhenPassed)
{
    const bool swallow = GetParam();
    listener.swallow = swallow;
    ASSERT_TRUE(startTap());

    user.tap(upKey);
    ASSERT_TRUE(heard(2));
    ASSERT_TRUE(settle());

    // A passed press is replayed, and its release goes to the window and not
    // to us: the tap closes the press itself, so the program is never left
    // waiting for a release.
    EXPECT_EQ(listener.calls, (std::vector<Listener::Call>{{EventType::keyDown, upKeyCode}, {EventType::keyUp, upKeyCode}}));
    EXPECT_EQ(user.windowReceived({upKey, true}), !swallow);
    EXPECT_EQ(user.windowReceived({upKey, false}), !swallow);
    // The letter went straight to the window: the tap never heard of it.
    EXPECT_EQ(listener.calls.size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(SwallowedOrPassed, AnsweredPress, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Swallowed" : "Passed"; });

TEST_F(X11EventTapsTest, AHeldKeyRepeatsAndEndsWithOneRelease)
{
    ASSERT_TRUE(startTap());
    const Listener::Call press{EventType::keyDown, downKeyCode};
    const Listener::Call release{EventType::keyUp, downKeyCode};

    user.press(downKey);
    // The server's own auto-repeat, after its usual delay.
    ASSERT_TRUE(waitUntil([&] { return std::count(listener.calls.begin(), listener.calls.end(), press) >= 3; }));
    user.release(downKey);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.back() == release; }));
    ASSERT_TRUE(settle());

    // Presses only, then the one release: no release between the repeats.
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.back(), release);
    listener.calls.pop_back();
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), press), std::ssize(listener.calls));
    EXPECT_FALSE(windowGot(downKey));
}

struct LockCase {
    const char* name;
    std::vector<std::uint32_t> lockKeysyms;
};

class LockedPress : public X11EventTapsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedPress, IsStillTaken)
{
    ASSERT_TRUE(startTap());
    for (const std::uint32_t lock : GetParam().lockKeysyms) {
        const auto code = user.keyCodeOf(lock);
        ASSERT_TRUE(code);
        user.tap(*code);
    }
    ASSERT_TRUE(settle());
    ASSERT_NE(user.modifierState(), 0) << "the lock keys did not lock";

    user.tap(upKey);
    ASSERT_TRUE(heard(2));
    ASSERT_TRUE(settle());

    EXPECT_EQ(listener.calls, (std::vector<Listener::Call>{{EventType::keyDown, upKeyCode}, {EventType::keyUp, upKeyCode}}));
    EXPECT_FALSE(windowGot(upKey));
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedPress,
                         ::testing::Values(LockCase{"CapsLock", {keysym::capsLock}},
                                           LockCase{"NumLock", {keysym::numLock}},
                                           LockCase{"Both", {keysym::capsLock, keysym::numLock}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(X11EventTapsTest, AGrabHeldElsewhereMeansNoTapUntilItIsLetGo)
{
    TestXClient desktop(server.displayName(), TestXClient::Focus::leave);
    ASSERT_TRUE(desktop.grabKey(upKey, 0));

    EXPECT_FALSE(createTap());
    EXPECT_FALSE(createTap());
    // One line for the cause, not one per retry.
    EXPECT_EQ(log.countContaining("another program holds them"), 1);
    // The combinations grabbed before the refusal were let go again.
    EXPECT_FALSE(user.keyIsGrabbedElsewhere(downKey, 0));

    desktop.ungrabKey(upKey, 0);
    EXPECT_TRUE(startTap());
    user.tap(upKey);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(windowGot(upKey));
}

TEST_F(X11EventTapsTest, EachLookAtKeysHeldElsewhereIsOneRequestOnTheStandingConnection)
{
    TestXClient desktop(server.displayName(), TestXClient::Focus::leave);
    ASSERT_TRUE(desktop.grabKey(upKey, 0));
    ASSERT_FALSE(createTap()); // learns which combination is held

    // The link's sequence number counts what went out on it; asking for it
    // is a request of its own.
    const auto sequence = [this] {
        xcb_connection_t* raw = link.connection()->get();
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(raw);
        std::free(xcb_get_input_focus_reply(raw, cookie, nullptr));
        return cookie.sequence;
    };
    for (int look = 0; look < 3; ++look) {
        const unsigned int before = sequence();
        EXPECT_FALSE(createTap());
        EXPECT_EQ(sequence() - before - 1, 1u) << "look " << look;
    }

    desktop.ungrabKey(upKey, 0);
    EXPECT_TRUE(createTap());
}

TEST_F(X11EventTapsTest, KeysHeldElsewhereAreTakenOnceTheKeymapMovesThemToAFreeKey)
{
    constexpr std::uint32_t letterB = 0x0062;
    const auto spare = user.keyCodeOf(letterB);
    ASSERT_TRUE(spare);
    TestXClient desktop(server.displayName(), TestXClient::Focus::leave);
    ASSERT_TRUE(desktop.grabKey(upKey, 0));
    EXPECT_FALSE(createTap());
    EXPECT_FALSE(createTap());

    // The held key code carries nothing now; the brightness key is elsewhere.
    user.setKeySymbol(upKey, 0);
    user.setKeySymbol(*spare, keysym::monBrightnessUp);
    ASSERT_TRUE(startTap());
    user.tap(*spare);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(heard(2));
    EXPECT_FALSE(windowGot(*spare));
}

TEST_F(X11EventTapsTest, AKeymapWithoutBrightnessKeysGivesNoTap)
{
    user.setKeySymbol(upKey, 0);
    user.setKeySymbol(downKey, 0);

    EXPECT_FALSE(createTap());
    EXPECT_EQ(log.countContaining("no XF86MonBrightnessUp or XF86MonBrightnessDown"), 1);
}

TEST_F(X11EventTapsTest, AMappingChangeMovesTheGrabToTheNewKey)
{
    ASSERT_TRUE(startTap());
    constexpr std::uint8_t movedUpKey = 200;
    ASSERT_FALSE(user.keyIsGrabbedElsewhere(movedUpKey, 0));

    user.setKeySymbol(movedUpKey, keysym::monBrightnessUp);
    user.setKeySymbol(upKey, 0);
    ASSERT_TRUE(waitUntil([&] { return user.keyIsGrabbedElsewhere(movedUpKey, 0); }));
    EXPECT_FALSE(user.keyIsGrabbedElsewhere(upKey, 0));

    user.tap(movedUpKey);
    ASSERT_TRUE(heard(2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener.calls, (std::vector<Listener::Call>{{EventType::keyDown, upKeyCode}, {EventType::keyUp, upKeyCode}}));
    EXPECT_FALSE(windowGot(movedUpKey));
}

TEST_F(X11EventTapsTest, ADisabledTapLetsGoOfTheKeys)
{
    ASSERT_TRUE(startTap());
    tap->enable(false);
    EXPECT_FALSE(tap->isEnabled());
    EXPECT_FALSE(user.keyIsGrabbedElsewhere(upKey, 0));

    user.tap(upKey);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(windowGot(upKey));

    tap->enable(true);
    EXPECT_TRUE(tap->isEnabled());
    EXPECT_TRUE(user.keyIsGrabbedElsewhere(upKey, 0));
}

TEST_F(X11EventTapsTest, ATapWithoutItsSourceOnTheLoopPassesPressesUnheard)
{
    ASSERT_TRUE(createTap());
    EXPECT_TRUE(tap->isEnabled());

    user.tap(upKey);
    ASSERT_TRUE(settle());

    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(windowGot(upKey));
}

TEST_F(X11EventTapsTest, ACallbackThatDropsTheTapLeavesTheKeyboardWorking)
{
    ASSERT_TRUE(startTap());
    listener.whileHandling = [this] {
        source->removeFromMainRunLoop();
        tap->invalidate();
        source.reset();
        tap.reset();
    };

    user.tap(upKey);
    ASSERT_TRUE(settle()) << "the keyboard stayed frozen";

    EXPECT_EQ(listener.calls, (std::vector<Listener::Call>{{EventType::keyDown, upKeyCode}}));
    EXPECT_FALSE(user.keyIsGrabbedElsewhere(upKey, 0));
}

TEST_F(X11EventTapsTest, TheServerGoingAwayInvalidatesTheTapAndSaysSo)
{
    ASSERT_TRUE(startTap());

    server.kill();

    ASSERT_TRUE(waitUntil([this] { return !tap->isValid(); }));
    EXPECT_FALSE(tap->isEnabled());
    EXPECT_EQ(listener.calls, (std::vector<Listener::Call>{{EventType::tapDisabledByUserInput, 0}}));
    EXPECT_EQ(log.countContaining("Lost the connection to the X server"), 1);
    EXPECT_EQ(tap->makeRunLoopSource(0), nullptr);
    EXPECT_FALSE(createTap());
    EXPECT_EQ(log.countContaining("no X server answered"), 1);
}

} // namespace
} // namespace lumeno::platform
