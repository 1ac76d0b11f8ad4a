// The keyboard repeat as the desktop publishes it through the portal.
#include "PrivateBus.h"
#include "StandInPortal.h"
#include "WaitUntil.h"

#include "platform/linux/portal/KeyRepeatSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno::platform::portal {
namespace {

using namespace std::chrono_literals;
using testing::PrivateBus;
using testing::StandInPortal;
using testing::waitUntil;

TEST(KeyRepeatSettings, TheDesktopsRepeatIsReadAndFollowedWithTheFallbackForTheRest)
{
    const struct {
        const char* name;
        bool portalRuns;
        std::optional<std::uint32_t> delay;
        std::optional<std::uint32_t> interval;
        KeyRepeatRate rate;
    } cases[] = {
        {"published", true, 250, 30, {250ms, 30ms, true}},
        {"half published", true, 250, std::nullopt, {250ms, 40ms, true}},
        {"not published", true, std::nullopt, std::nullopt, fallbackKeyRepeat},
        {"no portal", false, std::nullopt, std::nullopt, fallbackKeyRepeat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        std::unique_ptr<StandInPortal> portal;
        if (c.portalRuns) {
            portal = std::make_unique<StandInPortal>(
                bus, QStringLiteral("portal"),
                StandInPortal::Behaviour{.repeatDelay = c.delay, .repeatInterval = c.interval});
        }
        KeyRepeatSettings settings(bus.connect(QStringLiteral("lumeno")));
        std::optional<KeyRepeatRate> rate;
        settings.follow([&](KeyRepeatRate read) { rate = read; });
        ASSERT_TRUE(waitUntil([&] { return rate.has_value(); }));
        EXPECT_EQ(rate->delay, c.rate.delay);
        EXPECT_EQ(rate->interval, c.rate.interval);
        EXPECT_TRUE(rate->repeats);

        if (portal) {
            portal->changeRepeat(500, 20);
            ASSERT_TRUE(waitUntil([&] { return rate->delay == 500ms; }));
            EXPECT_EQ(rate->interval, 20ms);
        }
    }
}

// After the session bus came back, the repeat is read and followed on the new
// bus, and what the old one still says counts no more.
TEST(KeyRepeatSettings, MovedToANewBusItFollowsThatOne)
{
    PrivateBus oldBus;
    PrivateBus newBus;
    StandInPortal oldPortal(oldBus, QStringLiteral("old-portal"), StandInPortal::Behaviour{.repeatDelay = 250});
    StandInPortal newPortal(newBus, QStringLiteral("new-portal"), StandInPortal::Behaviour{.repeatDelay = 500});
    KeyRepeatSettings settings(oldBus.connect(QStringLiteral("lumeno-before")));
    std::vector<decltype(KeyRepeatRate::delay)> delays;
    settings.follow([&](KeyRepeatRate read) { delays.push_back(read.delay); });
    ASSERT_TRUE(waitUntil([&] { return !delays.empty(); }));
    EXPECT_EQ(delays.back(), 250ms);

    settings.moveTo(newBus.connect(QStringLiteral("lumeno-after")));
    ASSERT_TRUE(waitUntil([&] { return delays.back() == 500ms; }));

    // The old bus's change goes out first; a second change on the new bus
    // makes sure anything the old one set off would have arrived by then.
    oldPortal.changeRepeat(300, 20);
    newPortal.changeRepeat(600, 25);
    ASSERT_TRUE(waitUntil([&] { return delays.back() == 600ms; }));
    newPortal.changeRepeat(650, 25);
    ASSERT_TRUE(waitUntil([&] { return delays.back() == 650ms; }));
    EXPECT_EQ(std::count(delays.begin(), delays.end(), 300ms), 0);
}

} // namespace
} // namespace lumeno::platform::portal
