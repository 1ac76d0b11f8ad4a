/*
 * Checks how active displays become brightness decisions, and how their list is obtained. The
 * manager tests run over fake displays: readings are filtered to the usable ones, that list yields
 * a reference value, and one value is written to the displays in a list. The list query is tested
 * apart from this, against a scripted platform that replays prepared answers in order, so each
 * expected call count shows when the query retried or gave up.
 */
#include "brightness/DisplayManager.h"

#include "FakeDisplays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

namespace {

using lumeno::BrightnessDisplay;
using lumeno::platform::DisplayID;
using lumeno::platform::Status;
using lumeno::testing::FakeDisplays;
using lumeno::testing::managerOver;

TEST(DisplayManager, KeepsOnlyDisplaysThatReadWithinRangeInListOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The smallest float above 1.0, so the upper bound is tested without any slack.
    const float aboveOne = std::nextafter(1.0f, 2.0f);
    // Kept are 10, 12, 15 and 18: both bounds belong to the range. NaN compares false with
    // everything, so a check that merely asked whether a value is below 0 or above 1 would let it
    // in.
    auto fake = std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{
        {10, 0.0f},
        {11, std::nullopt},
        {12, 1.0f},
        {13, aboveOne},
        {14, nan},
        {15, -0.0f},
        {16, -0.01f},
        {17, std::numeric_limits<float>::infinity()},
        {18, 0.3f},
    });
    const auto readable = managerOver(fake).readableDisplays();
    ASSERT_EQ(readable.size(), 4u);
    EXPECT_EQ(readable[0], (BrightnessDisplay{10, 0.0f}));
    EXPECT_EQ(readable[1], (BrightnessDisplay{12, 1.0f}));
    EXPECT_EQ(readable[2].id, 15u);
    // Negative zero equals zero in a comparison, so the sign bit has to be looked at on its own.
    EXPECT_TRUE(std::signbit(readable[2].brightness)) << "negative zero is kept as read";
    EXPECT_EQ(readable[3], (BrightnessDisplay{18, 0.3f}));
}

TEST(DisplayManager, ReferenceIsTheMainDisplayElseTheFirstReadable)
{
    struct Case {
        const char* name;
        std::vector<FakeDisplays::Display> displays;
        DisplayID main;
        std::optional<float> reference;
    };
    // The reference comes from the filtered list. In the last row the main display reads 1.2 and
    // was dropped, so the first readable one supplies 0.6.
    const Case cases[] = {
        {"no displays", {}, 1, std::nullopt},
        {"main second in the list", {{1, 0.8f}, {2, 0.4f}}, 2, 0.4f},
        {"main unreadable", {{1, 0.3f}, {2, std::nullopt}, {3, 0.9f}}, 2, 0.3f},
        {"main not active", {{5, 0.7f}, {6, 0.2f}}, 9, 0.7f},
        {"main out of range", {{1, 0.6f}, {2, 1.2f}}, 2, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = std::make_shared<FakeDisplays>(c.displays, c.main);
        const auto manager = managerOver(fake);
        EXPECT_EQ(manager.referenceBrightness(manager.readableDisplays()), c.reference);
    }
}

TEST(DisplayManager, ApplyWritesEveryListedDisplayAndCountsSuccesses)
{
    auto fake = std::make_shared<FakeDisplays>(std::vector<FakeDisplays::Display>{
        {1, 0.1f}, {2, 0.2f, false}, {3, 0.3f}, {4, 0.4f}});
    const auto manager = managerOver(fake);
    const std::vector<BrightnessDisplay> listed{{1, 0.1f}, {2, 0.2f}, {3, 0.3f}};

    // Three displays are written and the second refuses, which leaves two successes. The refused
    // attempt still appears in the write record below.
    EXPECT_EQ(manager.applyBrightness(0.75f, listed), 2u);
    EXPECT_EQ(fake->writes, (std::vector<FakeDisplays::Write>{{1, 0.75f}, {2, 0.75f}, {3, 0.75f}}));
    EXPECT_EQ(fake->reading(3), 0.75f) << "written after the failure before it";
    EXPECT_EQ(fake->reading(4), 0.4f) << "not listed, not written";
    EXPECT_EQ(manager.applyBrightness(0.5f, {}), 0u);
}

// Replays scripted answers to the platform's display-list query.
class ScriptedDisplays final : public lumeno::platform::Displays {
public:
    // One shape serves both kinds of query, and each kind uses its own field. A status other than
    // 0 is a failure.
    struct Answer {
        Status status = 0;
        std::uint32_t count = 0;             // for the count query
        std::vector<DisplayID> filled = {};  // for the fill query
    };

    std::deque<Answer> answers;
    int calls = 0;

    Status activeDisplayList(std::span<DisplayID> ids, std::uint32_t& count) override
    {
        ++calls;
        // Running out of answers means more queries than the script allows. The failure is
        // recorded, and an error status is returned so the caller does not take it for a list.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected query";
            return 1;
        }
        Answer answer = answers.front();
        answers.pop_front();
        // An empty span asks for the number of displays; any other span asks for the ids
        // themselves.
        if (ids.empty()) {
            count = answer.count;
        } else {
            // Copies no more than the caller made room for and reports the number copied, which
            // can be less than the room.
            const std::size_t n = std::min(ids.size(), answer.filled.size());
            std::copy_n(answer.filled.begin(), n, ids.begin());
            count = static_cast<std::uint32_t>(n);
        }
        return answer.status;
    }
    DisplayID mainDisplayID() override { return 0; }
    Status registerReconfigurationCallback(lumeno::platform::DisplayReconfigurationCallback, void*) override
    {
        return 0;
    }
    Status removeReconfigurationCallback(lumeno::platform::DisplayReconfigurationCallback, void*) override
    {
        return 0;
    }
};

TEST(SystemActiveDisplayIDs, ListQueryOutcomes)
{
    struct Case {
        const char* name;
        std::vector<ScriptedDisplays::Answer> answers;
        std::vector<DisplayID> expected;
        int calls;
    };
    // An attempt is a count, a fill and a recount, so a steady list takes 3 calls. It is repeated
    // when the fill or recount fails, or when the recount exceeds the first count; a lower recount
    // is accepted. A failed fill costs 2 calls, hence 2 + 3 = 5, and a failed recount 3 + 3 = 6.
    // After three attempts, 9 calls, a list that is still growing gives an empty result.
    const Case cases[] = {
        {"steady list", {{0, 2}, {0, 0, {7, 8}}, {0, 2}}, {7, 8}, 3},
        {"count fails: no retry", {{1, 2}}, {}, 1},
        {"no displays: no retry", {{0, 0}}, {}, 1},
        {"filled fewer than allocated", {{0, 3}, {0, 0, {7}}, {0, 3}}, {7}, 3},
        {"display removed meanwhile is fine", {{0, 2}, {0, 0, {7, 8}}, {0, 1}}, {7, 8}, 3},
        {"fill fails once, then succeeds", {{0, 1}, {1}, {0, 1}, {0, 0, {4}}, {0, 1}}, {4}, 5},
        {"recount fails once", {{0, 1}, {0, 0, {4}}, {1, 1}, {0, 1}, {0, 0, {5}}, {0, 1}}, {5}, 6},
        {"count grows on every attempt",
         {{0, 1}, {0, 0, {1}}, {0, 2}, {0, 2}, {0, 0, {1, 2}}, {0, 3}, {0, 3}, {0, 0, {1, 2, 3}}, {0, 4}},
         {},
         9},
        {"grows twice, then settles", {{0, 1}, {0, 0, {1}}, {0, 2}, {0, 2}, {0, 0, {1, 2}}, {0, 3}, {0, 3},
                                        {0, 0, {1, 2, 3}}, {0, 3}},
         {1, 2, 3}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDisplays displays;
        displays.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(lumeno::systemActiveDisplayIDs(displays), c.expected);
        // Also catches a query that stops too early, since unused answers would leave the count
        // short.
        EXPECT_EQ(displays.calls, c.calls);
    }
}

} // namespace
