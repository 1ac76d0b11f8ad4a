/*
 * Pins down how desktop entry files are parsed, looked up, changed and written again. Parsing
 * gives either an entry or an error text, and the lookups return nullopt for what is absent or
 * unusable. Much of the file leans on one sample text, parsed afresh by parsedSample(), while the
 * round trip tests write an entry out and parse it again to show that nothing is lost.
 */
#include "platform/linux/texts/DesktopEntry.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

// Packs the awkward cases into one text: spaces around "=", localised keys, escapes, an escaped
// semicolon, one line ending in \r\n, and a boolean that is neither true nor false. A doubled
// backslash in this literal is a single one in the text.
constexpr std::string_view sample = "# written by hand\n"
                                    "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Name = Lumeno\n"
                                    "Name[de]=Lumeno DE\n"
                                    "Name[de_AT]=Lumeno AT\n"
                                    "Name[sr@latin]=Lumeno latinica\n"
                                    "Comment=Two\\slines:\\nsecond\\tand a \\\\ backslash\n"
                                    "Categories=Utility;Settings;With\\;Semicolon;\n"
                                    "Hidden=true\r\n"
                                    "Terminal=yes\n"
                                    "\n"
                                    "[Desktop Action step-up]\n"
                                    "Name=Step up\n";

// On a parse failure this reports the error and returns an empty entry, so the caller's checks
// fail one by one instead of reading an empty optional.
DesktopEntry parsedSample()
{
    DesktopEntryParse parsed = DesktopEntry::parse(sample);
    EXPECT_TRUE(parsed.entry) << parsed.error;
    return parsed.entry.value_or(DesktopEntry{});
}

TEST(DesktopEntryTest, ReadsGroupsKeysAndTypedValues)
{
    const DesktopEntry entry = parsedSample();
    EXPECT_EQ(entry.groupNames(), (std::vector<std::string>{"Desktop Entry", "Desktop Action step-up"}));
    EXPECT_EQ(entry.string("Desktop Entry", "Name"), "Lumeno");
    EXPECT_EQ(entry.string("Desktop Action step-up", "Name"), "Step up");
    // In the file these are \s, \n, \t and \\, which become a space, a line break, a tab and one
    // backslash.
    EXPECT_EQ(entry.string("Desktop Entry", "Comment"), "Two lines:\nsecond\tand a \\ backslash");
    // An escaped semicolon belongs to its item, and the one that closes the list adds no empty
    // item.
    EXPECT_EQ(entry.stringList("Desktop Entry", "Categories"),
              (std::vector<std::string>{"Utility", "Settings", "With;Semicolon"}));
    // Also shows that the carriage return at the end of this line is not part of the value.
    EXPECT_EQ(entry.boolean("Desktop Entry", "Hidden"), true);
    // "yes" is not a boolean here and reads as nullopt, the same as a missing key, not as false.
    EXPECT_EQ(entry.boolean("Desktop Entry", "Terminal"), std::nullopt);
    EXPECT_EQ(entry.string("Desktop Entry", "Exec"), std::nullopt);
    EXPECT_EQ(entry.string("Other", "Name"), std::nullopt);
}

TEST(DesktopEntryTest, PicksTheClosestLocalisedValue)
{
    const DesktopEntry entry = parsedSample();
    // The encoding is ignored, and the search goes from the closest key to the plain one.
    // de_AT@euro has no key of its own and takes de_AT; sr_RS@latin takes sr@latin, but sr_RS does
    // not, since it lacks the modifier.
    const struct {
        std::string_view locale;
        std::string_view expected;
    } cases[] = {
        {"de_AT.UTF-8", "Lumeno AT"},   {"de_DE.UTF-8", "Lumeno DE"},     {"de", "Lumeno DE"},
        {"de_AT@euro", "Lumeno AT"},    {"sr_RS@latin", "Lumeno latinica"}, {"sr_RS", "Lumeno"},
        {"fr_FR.UTF-8", "Lumeno"},      {"C", "Lumeno"},                   {"", "Lumeno"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry.localeString("Desktop Entry", "Name", c.locale), c.expected) << c.locale;
    }
}

TEST(DesktopEntryTest, RefusesWhatIsNotADesktopEntry)
{
    // Errors name the line, counted from 1, except for text that is not UTF-8, which is refused as
    // a whole. The binary case gives its length, 10, because the view would otherwise end at the
    // first zero byte; its literal is split so that the E is not read as part of the hex escape.
    const struct {
        std::string_view text;
        std::string_view error;
    } cases[] = {
        {"Name=before any group\n", "line 1: entry before the first group header"},
        {"[Desktop Entry]\nType=Application\njust words\n", "line 3: neither a group header nor a key=value entry"},
        {"[Desktop Entry\n", "line 1: malformed group header"},
        {"[]\n", "line 1: malformed group header"},
        {"[Desktop Entry]\nName[de=x\n", "line 2: malformed key"},
        {"[Desktop Entry]\n=value\n", "line 2: malformed key"},
        {"[Desktop Entry]\nName=\xff\xfe\n", "not UTF-8 text"},
        {std::string_view("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "line 1: neither a group header nor a key=value entry"},
    };
    for (const auto& c : cases) {
        const DesktopEntryParse parsed = DesktopEntry::parse(c.text);
        EXPECT_FALSE(parsed.entry) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(DesktopEntryTest, EmptyAndCommentOnlyTextsAreEmptyEntries)
{
    // Having no groups is not an error, and a comment may be indented.
    for (std::string_view text : {"", "\n\n", "# nothing here\n  # indented\n"}) {
        const DesktopEntryParse parsed = DesktopEntry::parse(text);
        ASSERT_TRUE(parsed.entry) << parsed.error;
        EXPECT_TRUE(parsed.entry->groupNames().empty());
    }
}

TEST(DesktopEntryTest, StringsSurviveWritingAndReadingBack)
{
    // Spaces at either end, line breaks and carriage returns would be lost or would break the line
    // if written as they are. "\s literally" must come back as a backslash and an s, not as a
    // space.
    const std::string_view values[] = {
        "plain",         " leading space", "trailing space ", "  both  ", "tab\tinside", "new\nline",
        "carriage\rreturn", "back\\slash",  "\\s literally",  "semi;colon", "=equals=",    "Grüße — “quotes”…",
        "",
    };
    DesktopEntry entry;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        entry.setString("Group", "Key" + std::to_string(i), values[i]);
    }
    const DesktopEntryParse reread = DesktopEntry::parse(entry.serialize());
    ASSERT_TRUE(reread.entry) << reread.error;
    // Compares the entries as a whole; the loop below then checks against the original values,
    // which would also expose a mistake already made in setString().
    EXPECT_EQ(*reread.entry, entry);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(reread.entry->string("Group", "Key" + std::to_string(i)), values[i]);
    }
}

// A changed key stays where it was, a new key goes to the end of its group, and a new group goes
// to the end of the file.
TEST(DesktopEntryTest, ChangesKeepTheFileOrder)
{
    DesktopEntry entry = parsedSample();
    entry.setString("Desktop Entry", "Name", "Renamed");
    entry.setBoolean("Desktop Entry", "Hidden", false);
    entry.remove("Desktop Entry", "Terminal");
    entry.setString("Desktop Action step-up", "Icon", "up");
    entry.setString("New", "Key", "value");
    EXPECT_EQ(entry.keys("Desktop Entry"), (std::vector<std::string>{"Type", "Name", "Name[de]", "Name[de_AT]",
                                                                     "Name[sr@latin]", "Comment", "Categories",
                                                                     "Hidden"}));
    // The 40 characters are 16 for the header line, 17 for the Type line and 7 of the Name line.
    // They show that the leading comment is not written back and that the spaces around "=" are
    // gone.
    EXPECT_EQ(entry.serialize().substr(0, 40), "[Desktop Entry]\nType=Application\nName=Re");
    EXPECT_TRUE(entry.serialize().ends_with("[Desktop Action step-up]\nName=Step up\nIcon=up\n\n[New]\nKey=value\n"));
}

TEST(DesktopEntryTest, ALaterDuplicateKeyWinsAndRepeatedGroupsMerge)
{
    // The second [A] continues the first, so its Key=2 replaces 1 and More joins the same group,
    // which is listed once.
    const DesktopEntryParse parsed = DesktopEntry::parse("[A]\nKey=1\n[B]\nOther=x\n[A]\nKey=2\nMore=3\n");
    ASSERT_TRUE(parsed.entry) << parsed.error;
    EXPECT_EQ(parsed.entry->groupNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(parsed.entry->string("A", "Key"), "2");
    EXPECT_EQ(parsed.entry->string("A", "More"), "3");
}

TEST(DesktopEntryTest, WhatItWritesReadsBackTheSameWhateverTheLineEndings)
{
    // Covers \r\n endings, a run of carriage returns at the end of the text and one in the middle
    // of a value.
    for (const std::string_view text : {std::string_view("[A]\r\nKey=value\r\n"),
                                        std::string_view("[A]\nKey=value\r\r\r"),
                                        std::string_view("[A]\nKey=mid\rdle\r\n[A]\nOther=x\r")}) {
        const DesktopEntryParse parsed = DesktopEntry::parse(text);
        ASSERT_TRUE(parsed.entry) << parsed.error;
        const DesktopEntryParse again = DesktopEntry::parse(parsed.entry->serialize());
        ASSERT_TRUE(again.entry) << again.error;
        // Compares the two parses, not a fixed value: whatever the first reading made of the
        // carriage returns, writing must preserve it.
        EXPECT_EQ(*again.entry, *parsed.entry) << parsed.entry->serialize();
    }
}

} // namespace
} // namespace lumeno::platform
