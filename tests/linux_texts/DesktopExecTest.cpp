/*
 * Checks how a command line is built for a desktop entry's Exec key and taken apart again. quote()
 * turns arguments into one command line, DesktopEntry adds the file's own escaping, and split()
 * recovers the arguments while it expands or drops the % field codes. Two layers of escaping thus
 * lie on top of each other, and split() returns nullopt for a line it will not interpret.
 */
#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/DesktopExec.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

using Arguments = std::vector<std::string>;

// Each argument vector goes the whole way a login item's goes: quoted for
// Exec, escaped into the file, parsed from it and split again.
TEST(DesktopExecTest, EveryArgumentVectorRoundTripsThroughAFile)
{
    // Both layers show in the second column. A quote mark becomes \" when quoted and \\" in the
    // file; one backslash becomes two and then four. A percent sign is doubled but needs no
    // quotes, and an empty argument is written as "" so that it is not lost.
    const struct {
        Arguments arguments;
        std::string_view execValueInFile; // what a person sees after "Exec="
    } cases[] = {
        {{"/usr/bin/lumeno"}, "/usr/bin/lumeno"},
        {{"/opt/My Apps/lumeno"}, "\"/opt/My Apps/lumeno\""},
        {{"/home/o'neil/\"quoted\"/lumeno"}, "\"/home/o'neil/\\\\\"quoted\\\\\"/lumeno\""},
        {{"/home/$USER/bin/lumeno"}, "\"/home/\\\\$USER/bin/lumeno\""},
        {{"/home/me/100%/lumeno"}, "/home/me/100%%/lumeno"},
        {{"/home/me/%f/lumeno", "%%"}, "/home/me/%%f/lumeno %%%%"},
        {{"/home/me/back\\slash/lumeno"}, "\"/home/me/back\\\\\\\\slash/lumeno\""},
        {{"/home/me/`date`/lumeno"}, "\"/home/me/\\\\`date\\\\`/lumeno\""},
        {{"/home/jürgen/Programme/lümeno"}, "/home/jürgen/Programme/lümeno"},
        {{"/tmp/a;b|c&d>e<f~g*h?i#j(k)l/lumeno"}, "\"/tmp/a;b|c&d>e<f~g*h?i#j(k)l/lumeno\""},
        {{"/tmp/tab\there/new\nline"}, "\"/tmp/tab\\there/new\\nline\""},
        {{" /leading/space", "trailing "}, "\" /leading/space\" \"trailing \""},
        {{"/usr/bin/lumeno", "", "--flag=a b"}, "/usr/bin/lumeno \"\" \"--flag=a b\""},
    };
    for (const auto& c : cases) {
        const std::string commandLine = DesktopExec::quote(c.arguments);
        DesktopEntry entry;
        entry.setString("Desktop Entry", "Exec", commandLine);
        // rawValue() gives the text as it stands in the file, with the entry's escapes still in
        // it.
        EXPECT_EQ(entry.rawValue("Desktop Entry", "Exec"), c.execValueInFile);

        const DesktopEntryParse reread = DesktopEntry::parse(entry.serialize());
        ASSERT_TRUE(reread.entry) << reread.error;
        const std::optional<std::string> execValue = reread.entry->string("Desktop Entry", "Exec");
        ASSERT_TRUE(execValue);
        // string() has removed the file's escapes by now, so split() sees what quote() returned,
        // with %% still doubled.
        EXPECT_EQ(DesktopExec::split(*execValue), c.arguments) << commandLine;
    }
}

TEST(DesktopExecTest, SplitsCommandLinesWrittenByOthers)
{
    // The values that %i, %c and %k stand for below: icon, name and the entry's own path.
    const DesktopExec::Expansion expansion{"lumeno-icon", "Lumeno", "/usr/share/applications/lumeno.desktop"};
    const struct {
        std::string_view commandLine;
        std::optional<Arguments> expected;
    } cases[] = {
        {"gnome-tweaks", Arguments{"gnome-tweaks"}},
        {"  spaced   out\targs  ", Arguments{"spaced", "out", "args"}},
        {"kcmshell6 kcm_autostart", Arguments{"kcmshell6", "kcm_autostart"}},
        {"viewer %U", Arguments{"viewer"}},
        {"viewer --open=%f --all %F", Arguments{"viewer", "--open=", "--all"}},
        {"old %d %D %n %N %v %m", Arguments{"old"}},
        {"app %i --x", Arguments{"app", "--icon", "lumeno-icon", "--x"}},
        {"app --caption %c --from %k", Arguments{"app", "--caption", "Lumeno", "--from",
                                                 "/usr/share/applications/lumeno.desktop"}},
        {"sh -c 'echo \"hi\" $HOME'", Arguments{"sh", "-c", "echo \"hi\" $HOME"}},
        {"\"a\\\\b\\c\"", Arguments{"a\\b\\c"}},
        {"unquoted\\ space", Arguments{"unquoted space"}},
        {"echo \"100%%\"", Arguments{"echo", "100%"}},
        // Malformed: refused rather than guessed at.
        {"app \"unterminated", std::nullopt},
        {"app 'unterminated", std::nullopt},
        {"app %z", std::nullopt},
        {"app trailing%", std::nullopt},
        {"app \"%f\"", std::nullopt},
        {"app --icon=%i", std::nullopt},
        {"", std::nullopt},
        {"   %U  ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopExec::split(c.commandLine, expansion), c.expected) << c.commandLine;
    }
}

// Without an expansion there is neither icon nor name; both codes vanish and leave no empty
// argument behind.
TEST(DesktopExecTest, AnIconlessEntryDropsTheIconCode)
{
    EXPECT_EQ(DesktopExec::split("app %i %c"), (Arguments{"app"}));
}

} // namespace
} // namespace lumeno::platform
