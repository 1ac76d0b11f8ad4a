// The portal's shortcuts as an event tap: what the program's key tap sees
// while the shortcuts are bound, and when they go away under it.
#include "PrivateBus.h"
#include "RecordingLog.h"
#include "StandInPortal.h"
#include "WaitUntil.h"

#include "platform/linux/desktop/QtTimers.h"
#include "platform/linux/portal/PortalAccessibility.h"
#include "platform/linux/portal/PortalEventTaps.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumeno::platform::portal {
namespace {

using namespace std::chrono_literals;
using testing::PrivateBus;
using testing::StandInPortal;
using testing::waitUntil;

struct Seen {
    EventType type;
    std::int64_t keyCode;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Event* record(EventTapProxy*, EventType type, Event* event, void* userInfo)
{
    static_cast<std::vector<Seen>*>(userInfo)->push_back(
        {type, event->integerValueField(EventField::keyboardEventKeycode)});
    return nullptr;
}

constexpr EventMask keys = eventMaskBit(EventType::keyDown) | eventMaskBit(EventType::keyUp);

class PortalEventTapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.running());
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
    QtTimers timers;
    // Long enough that no repeat comes in the test's time.
    PortalEventTaps taps{client, timers, {60s, 60s, true}, log.logger()};
    PortalAccessibility trust{client};
    std::vector<Seen> seen;
};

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

TEST_F(PortalEventTapsTest, AKeyHeldWhenTheShortcutsGoEndsAndTheTapIsToldItIsOff)
{
    client.start();
    trust.isProcessTrustedWithPrompt();
    ASSERT_TRUE(waitUntil([&] { return trust.isProcessTrusted(); }));
    const std::unique_ptr<EventTap> tap = createTap();
    ASSERT_NE(tap, nullptr);
    const std::unique_ptr<RunLoopSource> source = tap->makeRunLoopSource(0);
    source->addToMainRunLoop();

    portal.activate(QStringLiteral("brightness-up"));
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    portal.changeShortcuts({});
    ASSERT_TRUE(waitUntil([&] { return !tap->isValid(); }));
    EXPECT_EQ(seen, (std::vector<Seen>{{EventType::keyDown, 144},
                                       {EventType::keyUp, 144},
                                       {EventType::tapDisabledByUserInput, 0}}));
    EXPECT_FALSE(trust.isProcessTrusted());
    EXPECT_EQ(tap->makeRunLoopSource(0), nullptr);
}

} // namespace
} // namespace lumeno::platform::portal
