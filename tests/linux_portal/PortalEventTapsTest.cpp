// The portal's shortcuts as an event tap: what the program's key tap sees
// while the shortcuts are bound, and when they go away under it.
#include "PrivateBus.h"
#include "RecordingLog.h"
#include "StandInPortal.h"
#include "WaitUntil.h"

#include "platform/linux/portal/PortalAccessibility.h"
#include "platform/linux/portal/PortalEventTaps.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimTimers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lumeno::platform::portal {
namespace {

using namespace std::chrono_literals;
using testing::PrivateBus;
using testing::StandInPortal;
using testing::waitUntil;

// One event as the tap callback got it, reduced to what the tests compare; the equality lets a
// whole sequence be checked at once.
struct Seen {
    EventType type;
    std::int64_t keyCode;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// The callback given to each tap. `userInfo` is the vector named in createTap, which must outlive
// the tap. The key code is read from every event, so the notice that the tap was disabled also has
// to come with one; the tests expect it to hold 0.
Event* record(EventTapProxy*, EventType type, Event* event, void* userInfo)
{
    static_cast<std::vector<Seen>*>(userInfo)->push_back(
        {type, event->integerValueField(EventField::keyboardEventKeycode)});
    return nullptr;
}

// Only presses and releases are asked for; the notice that a tap was disabled is expected to
// arrive without being in the mask.
constexpr EventMask keys = eventMaskBit(EventType::keyDown) | eventMaskBit(EventType::keyUp);

class PortalEventTapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.running());
        // Set before any test calls start(), so that no change of state is missed by `taps`.
        client.onActivated = [this](BrightnessDirection direction) { taps.press(direction); };
        client.onDeactivated = [this](BrightnessDirection direction) { taps.release(direction); };
        client.onStateChanged = [this](ShortcutsState state) { taps.shortcutsStateChanged(state); };
    }

    std::unique_ptr<EventTap> createTap()
    {
        return taps.createTap(EventTapLocation::session, EventTapPlacement::headInsert, EventTapOptions::activeFilter,
                              keys, record, &seen);
    }

    PrivateBus bus;
    StandInPortal portal{bus, QStringLiteral("portal"), {}};
    testing::RecordingLog log;
    GlobalShortcutsClient client{bus.connect(QStringLiteral("lumeno")),
                                 {.applicationId = QStringLiteral("org.lumeno.Lumeno"),
                                  .upDescription = QStringLiteral("Brighter"),
                                  .downDescription = QStringLiteral("Darker"),
                                  .approvedBefore = false},
                                 log.logger()};
    // The repeat runs on the simulated clock: it moves only when told.
    sim::SimScheduler scheduler;
    sim::SimTimers timers{scheduler};
    PortalEventTaps taps{client, timers, {600ms, 40ms, true}, log.logger()};
    PortalAccessibility trust{client};
    std::vector<Seen> seen;
};

// With `approvedBefore` false, start() has to stop at notApproved and leave the dialog alone. Only
// the prompt asks the portal to bind, and the count of BindShortcuts calls shows that it did so
// once.
TEST_F(PortalEventTapsTest, ATapIsHadOnlyOnceThePersonApprovedAndTheDesktopBound)
{
    client.start();
    ASSERT_TRUE(waitUntil([&] { return client.state() == ShortcutsState::notApproved; }));
    EXPECT_FALSE(trust.isProcessTrusted());
    EXPECT_EQ(createTap(), nullptr);
    EXPECT_EQ(createTap(), nullptr);
    EXPECT_EQ(log.countContaining("No brightness key tap"), 1) << "a refusal is logged once, not per retry";

    EXPECT_FALSE(trust.isProcessTrustedWithPrompt()) << "the dialog's answer comes later";
    ASSERT_TRUE(waitUntil([&] { return trust.isProcessTrusted(); }));
    EXPECT_EQ(portal.count(QStringLiteral("BindShortcuts")), 1);
    EXPECT_NE(createTap(), nullptr);
}

// The shortcuts vanish while a key is down. The portal sends no Deactivated signal here, so the
// keyUp that is expected has to come from the taps themselves.
TEST_F(PortalEventTapsTest, AKeyHeldWhenTheShortcutsGoEndsAndTheTapIsToldItIsOff)
{
    client.start();
    trust.isProcessTrustedWithPrompt();
    ASSERT_TRUE(waitUntil([&] { return trust.isProcessTrusted(); }));
    const std::unique_ptr<EventTap> tap = createTap();
    ASSERT_NE(tap, nullptr);
    const std::unique_ptr<RunLoopSource> source = tap->makeRunLoopSource(0);
    // The source goes on the loop before the key is pressed, as the program would do it.
    source->addToMainRunLoop();

    portal.activate(QStringLiteral("brightness-up"));
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    // An empty list tells the client that nothing is bound any more.
    portal.changeShortcuts({});
    ASSERT_TRUE(waitUntil([&] { return !tap->isValid(); }));
    // The order matters: the release comes before the notice, so the receiver is not left with a
    // key held down by a tap that is already off.
    EXPECT_EQ(seen, (std::vector<Seen>{{EventType::keyDown, 144},
                                       {EventType::keyUp, 144},
                                       {EventType::tapDisabledByUserInput, 0}}));
    EXPECT_FALSE(trust.isProcessTrusted());
    EXPECT_EQ(tap->makeRunLoopSource(0), nullptr);
}

// Three ways to stop a tap during a hold, each followed by a new tap on the same `taps`. A repeat
// timer that survived would deliver the old hold to the new tap.
TEST_F(PortalEventTapsTest, AHeldKeyEndsWithTheTapAndNeverReachesTheNextOne)
{
    const struct {
        const char* name;
        std::function<void(EventTap&, RunLoopSource&)> stop;
    } cases[] = {
        {"invalidated, as when the program stops it", [](EventTap& tap, RunLoopSource&) { tap.invalidate(); }},
        {"disabled", [](EventTap& tap, RunLoopSource&) { tap.enable(false); }},
        {"taken off the loop", [](EventTap&, RunLoopSource& source) { source.removeFromMainRunLoop(); }},
    };
    // Approval is given once for all the cases; only the taps are made anew.
    client.start();
    trust.isProcessTrustedWithPrompt();
    ASSERT_TRUE(waitUntil([&] { return trust.isProcessTrusted(); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        const std::unique_ptr<EventTap> tap = createTap();
        ASSERT_NE(tap, nullptr);
        const std::unique_ptr<RunLoopSource> source = tap->makeRunLoopSource(0);
        source->addToMainRunLoop();
        // Held, and the desktop never says it was let go.
        portal.activate(QStringLiteral("brightness-down"));
        ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
        // 700ms is past the 600ms given to `taps`, so at least one repeat must follow the press:
        // two entries or more.
        scheduler.advanceTo(scheduler.now() + 700ms);
        ASSERT_GE(seen.size(), 2u) << "the held key did not repeat";

        c.stop(*tap, *source);
        EXPECT_EQ(timers.activeCount(), 0u) << "the repeat outlived the tap";

        // A vector of its own keeps events for the new tap apart from those of the old one. It is
        // declared before `next`, which keeps its address, and so outlives it.
        std::vector<Seen> later;
        const std::unique_ptr<EventTap> next = taps.createTap(
            EventTapLocation::session, EventTapPlacement::headInsert, EventTapOptions::activeFilter, keys, record, &later);
        ASSERT_NE(next, nullptr);
        const std::unique_ptr<RunLoopSource> nextSource = next->makeRunLoopSource(0);
        nextSource->addToMainRunLoop();
        // Simulated time, so this costs no waiting, and it is long enough for many repeats at 40ms
        // if one were still running.
        scheduler.advanceTo(scheduler.now() + 5s);
        EXPECT_TRUE(later.empty()) << "the new tap received the old hold's repeat";
        next->invalidate();
    }
}

} // namespace
} // namespace lumeno::platform::portal
