/*
 * Checks how a line typed for the simulator is split into words and how single words are read as
 * durations, whole numbers or decimals. Splitting has three outcomes: no command, a list of words,
 * or a syntax error. The number readers return an empty optional for a word they can't take whole,
 * so no partial value gets through.
 */
#include "simulator/CommandLine.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace lumeno::simulator;
using namespace std::chrono_literals;

TEST(CommandLineTest, SplitsWordsAndQuotedWords)
{
    struct Case {
        const char* line;
        Words words;
    };
    // The escapes are doubled by the C++ literals: the input holds a backslash and an n, which
    // becomes one newline. A quoted empty word is kept as a word, and a trailing carriage return
    // counts as blank.
    const Case cases[] = {
        {"launch", {"launch"}},
        {"  display   add 1\t0.5 main  ", {"display", "add", "1", "0.5", "main"}},
        {"menu click \"Open at Login\"", {"menu", "click", "Open at Login"}},
        {"window click \"Say \\\"hi\\\" \\\\ now\"", {"window", "click", "Say \"hi\" \\ now"}},
        {"menu click \"two\\nlines\"", {"menu", "click", "two\nlines"}},
        {"menu click \"\"", {"menu", "click", ""}},
        {"show state\r", {"show", "state"}},
    };
    for (const Case& c : cases) {
        const auto split = splitCommand(c.line);
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(split.has_value()) << c.line;
        ASSERT_TRUE(std::holds_alternative<Words>(*split)) << c.line;
        EXPECT_EQ(std::get<Words>(*split), c.words) << c.line;
    }
}

TEST(CommandLineTest, BlankAndCommentLinesHoldNoCommand)
{
    // The last line has an unclosed quote after the #, which is not an error because comments are
    // not scanned for quotes.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented \"comment"}) {
        EXPECT_FALSE(splitCommand(line).has_value()) << line;
    }
}

TEST(CommandLineTest, RejectsMalformedQuotes)
{
    // In turn: a quote never closed, text directly after a closing quote, a quote starting inside
    // a word, and a backslash with nothing left to escape.
    for (const char* line : {"menu click \"Open", "menu click \"Open\"now", "menu click Open\"now\"",
                             "menu click \"ends in a backslash\\"}) {
        const auto split = splitCommand(line);
        ASSERT_TRUE(split.has_value()) << line;
        EXPECT_TRUE(std::holds_alternative<SyntaxError>(*split)) << line;
    }
}

TEST(CommandLineTest, ReadsSecondsExactlyInMicroseconds)
{
    EXPECT_EQ(parseSeconds("0.4"), lumeno::platform::Duration(400ms));
    EXPECT_EQ(parseSeconds("1"), lumeno::platform::Duration(1s));
    EXPECT_EQ(parseSeconds("12.25"), lumeno::platform::Duration(12250ms));
    EXPECT_EQ(parseSeconds("0.000001"), lumeno::platform::Duration(1us));
    EXPECT_EQ(parseSeconds("0"), lumeno::platform::Duration(0));
    // The sum a floating-point reading would miss.
    EXPECT_EQ(*parseSeconds("0.4") + *parseSeconds("1") + *parseSeconds("2") + *parseSeconds("3"),
              *parseSeconds("6.4"));

    // Digits are required on both sides of a point, with no sign, exponent or unit and at most six
    // places. The last word is well formed but too large to be accepted.
    for (const char* word : {"", "1.", ".5", "-1", "+1", "1.1234567", "1e3", "abc", "0.4s", "1..2", "9999999999"}) {
        EXPECT_FALSE(parseSeconds(word).has_value()) << word;
    }
}

TEST(CommandLineTest, ReadsWholeNumbersInDecimalOrHex)
{
    EXPECT_EQ(parseUnsigned("144"), 144u);
    EXPECT_EQ(parseUnsigned("0x0A00"), 0x0A00u);
    EXPECT_EQ(parseUnsigned("0XfF"), 0xFFu);
    EXPECT_EQ(parseSigned("-3"), -3);
    EXPECT_EQ(parseSigned("0x10"), 16);
    // A minus goes with decimal digits only, and a hex prefix needs at least one digit after it.
    for (const char* word : {"", "0x", "-0x1", "1.5", "12a", "+1", "0x1g"}) {
        EXPECT_FALSE(parseSigned(word).has_value()) << word;
    }
    EXPECT_FALSE(parseUnsigned("-1").has_value());
    EXPECT_FALSE(parseSigned("0xFFFFFFFFFFFFFFFF").has_value()) << "beyond a signed 64-bit number";
}

TEST(CommandLineTest, ReadsFiniteNumbersOnly)
{
    EXPECT_EQ(parseNumber("0.40"), 0.4);
    EXPECT_EQ(parseNumber("1"), 1.0);
    for (const char* word : {"", "inf", "nan", "0.4x", "x"}) {
        EXPECT_FALSE(parseNumber(word).has_value()) << word;
    }
}

} // namespace
