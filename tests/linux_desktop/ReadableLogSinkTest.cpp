/*
 * Tests a sink that stands in front of another one, makes texts from outside printable and short,
 * and folds runs of similar records into a count. Records enter through log(), pass the readable
 * sink and land in lines as category and message. The clock is a variable that a test moves
 * forward, so a burst can grow old without any waiting.
 */
#include "platform/linux/desktop/ReadableLogSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumeno::platform::LogLevel;
using lumeno::platform::LogRecord;
using lumeno::platform::LogSink;
using lumeno::platform::ReadableLogSink;
using namespace std::chrono_literals;

class RecordingSink final : public LogSink {
public:
    // The lines belong to the fixture because the readable sink owns this one and takes it along
    // when it is destroyed; a test still reads them after that.
    explicit RecordingSink(std::vector<std::string>& lines) : lines(lines) {}
    void write(const LogRecord& record) override
    {
        lines.push_back(std::string(record.category) + " " + std::string(record.message));
    }

private:
    std::vector<std::string>& lines;
};

class ReadableLogSinkTest : public ::testing::Test {
protected:
    void log(std::string_view category, std::string_view message, LogLevel level = LogLevel::defaultLevel)
    {
        sink->write({"org.lumeno.Lumeno", category, level, message});
    }

    std::vector<std::string> lines;
    std::chrono::steady_clock::time_point now{};
    // Declared after lines and now, which it refers to, and so destroyed before them: a count
    // written at the very end still finds the vector alive.
    std::unique_ptr<ReadableLogSink> sink =
        std::make_unique<ReadableLogSink>(std::make_unique<RecordingSink>(lines), [this] { return now; });
};

TEST_F(ReadableLogSinkTest, OutsideTextsLoseControlBytesAndAreCutAtACharacter)
{
    const std::string longest(ReadableLogSink::longestMessage, 'x');
    // Line breaks and tabs become spaces and other control bytes question marks, one for one. The
    // escape byte, the bell and 0x7f each turn into "?", while the printable "[2J" stays.
    const struct {
        const char* name;
        std::string message;
        std::string expected;
    } cases[] = {
        {"plain", "Checking for updates", "Checking for updates"},
        {"line breaks and tabs", "reason:\nsecond\tline\r", "reason: second line "},
        {"escape sequences and bells", "title \x1b[2J\x07\x7f end", "title ?[2J?? end"},
        {"UTF-8 kept", "Lumeno\u2019s Bildschirm \u2014 gr\u00fcn", "Lumeno\u2019s Bildschirm \u2014 gr\u00fcn"},
        {"exactly the longest", longest, longest},
        {"longer", longest + "yz", longest + "\u2026"},
        {"cut inside a character", std::string(ReadableLogSink::longestMessage - 1, 'x') + "\u00fc" + "tail",
         std::string(ReadableLogSink::longestMessage - 1, 'x') + "\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit counts bytes, and the ellipsis comes on top of it. In the last case one byte
        // is left, too little for the two bytes of "ü", so the whole character is dropped.
        EXPECT_EQ(ReadableLogSink::readable(c.message), c.expected);
    }
    // A record the size of a hostile feed arrives short.
    log("updates", "Update feed item passed over: " + std::string(5000, 'v'));
    ASSERT_EQ(lines.size(), 1u);
    // The 16 bytes leave room for "updates " with 8 and the ellipsis with 3.
    EXPECT_LT(lines.front().size(), ReadableLogSink::longestMessage + 16);
}

TEST_F(ReadableLogSinkTest, ABurstOfOneKindShowsTheFirstFewAndThenItsCount)
{
    // The texts differ only after the colon, so they count as one kind. Three pass and 10 - 3 = 7
    // are held back until something ends the burst.
    for (int item = 0; item < 10; ++item) {
        log("updates", "Update feed item passed over: item " + std::to_string(item) + " has no version");
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "updates Update feed item passed over: item 0 has no version",
                         "updates Update feed item passed over: item 1 has no version",
                         "updates Update feed item passed over: item 2 has no version",
                     }));
    // Another kind ends the burst.
    log("updates", "You’re up to date");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "updates 7 more lines like \"Update feed item passed over\" left out");
    EXPECT_EQ(lines[4], "updates You’re up to date");
}

TEST_F(ReadableLogSinkTest, KindsDifferByCategoryLevelAndLeadingText)
{
    const struct {
        const char* name;
        std::string_view category;
        LogLevel level;
        std::string_view message;
    } others[] = {
        {"category", "menu", LogLevel::error, "Login item update failed: denied"},
        {"level", "loginItems", LogLevel::debug, "Login item update failed: denied"},
        {"leading text", "loginItems", LogLevel::error, "Login item removed: denied"},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        lines.clear();
        // The two kinds take turns, so no run is longer than one and all 4 * 2 = 8 lines pass.
        // Were they taken for one kind, the run would be cut short.
        for (int i = 0; i < 4; ++i) {
            log("loginItems", "Login item update failed: denied", LogLevel::error);
            log(other.category, other.message, other.level);
        }
        EXPECT_EQ(lines.size(), 8u);
    }
}

TEST_F(ReadableLogSinkTest, ABurstEndsAfterAWhileAndWhenTheSinkGoes)
{
    for (int i = 0; i < 5; ++i) {
        log("displays", "Backlight unreadable: intel_backlight");
    }
    // Lands exactly on the limit, where the burst already counts as over. The next record brings
    // out the count, 5 - 3 = 2, and opens a new burst.
    now += ReadableLogSink::longestBurst;
    log("displays", "Backlight unreadable: intel_backlight");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "displays 2 more lines like \"Backlight unreadable\" left out");
    EXPECT_EQ(lines[4], "displays Backlight unreadable: intel_backlight");

    // The record after the pause was the first of its burst, so two of these pass and the third is
    // held back.
    for (int i = 0; i < 3; ++i) {
        log("displays", "Backlight unreadable: intel_backlight");
    }
    // Destroying the sink writes the count still owed, here in the singular.
    sink.reset();
    EXPECT_EQ(lines.back(), "displays 1 more line like \"Backlight unreadable\" left out");
}

} // namespace
