// The keyboard repeat as the desktop publishes it through the portal.
#include "PrivateBus.h"
#include "StandInPortal.h"
#include "WaitUntil.h"

#include "platform/linux/portal/KeyRepeatSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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

} // namespace
} // namespace lumeno::platform::portal
