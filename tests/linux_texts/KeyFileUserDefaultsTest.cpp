/*
 * Exercises saved settings through a real file: one store writes values, another opened on the
 * same folder reads them back, and the tests inspect the file's text, mode and neighbours
 * directly. The fixture gives each test its own config folder and recording log, and repeated
 * calls to open() play successive launches. Several tests count the log lines, so silence on
 * success and the number of complaints on failure are both part of what is checked.
 */
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include "TextsTestSupport.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

class KeyFileUserDefaultsTest : public ::testing::Test {
protected:
    fs::path configHome() const { return folder.path() / "config"; }
    fs::path appFolder() const { return configHome() / "org.lumeno.Lumeno"; }
    fs::path file() const { return appFolder() / "defaults.conf"; }

    KeyFileUserDefaults open() { return KeyFileUserDefaults::inConfigFolder(configHome(), "org.lumeno.Lumeno", log.logger()); }

    // Matches on the prefix only, which leaves the rest of the name open. The folder must exist,
    // because this form of directory_iterator throws when it cannot open it.
    std::vector<fs::path> keptAside() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(appFolder())) {
            if (entry.path().filename().string().starts_with("defaults.conf.broken-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    testing::TemporaryFolder folder;
    testing::RecordingLogSink log;
};

TEST_F(KeyFileUserDefaultsTest, ValuesLastFromOneLaunchToTheNext)
{
    {
        // The inner scope destroys this store before the file is read and reopened, as the end of
        // a launch would.
        KeyFileUserDefaults defaults = open();
        EXPECT_FALSE(defaults.boolForKey("hasSeenSetup"));
        defaults.setBool("hasSeenSetup", true);
        defaults.setBool("other", false);
        EXPECT_TRUE(defaults.boolForKey("hasSeenSetup"));
    }
    // A false value is written out rather than dropped, and the keys appear in the order they were
    // set.
    EXPECT_NE(readFile(file()).find("[Defaults]\nhasSeenSetup=true\nother=false\n"), std::string::npos);
    // The mask leaves only the nine read, write and execute bits, which must be exactly 0600:
    // nobody but the owner may read the settings.
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    KeyFileUserDefaults reopened = open();
    EXPECT_TRUE(reopened.boolForKey("hasSeenSetup"));
    EXPECT_FALSE(reopened.boolForKey("other"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyFileUserDefaultsTest, TextsComeBackExactlyAndGoAwayWhenRemoved)
{
    // What another program's setting held, in its own syntax: quotes,
    // brackets, a newline and a backslash must all survive the file.
    const std::string previous = "['XF86MonBrightnessUp', '<Ctrl>\\F5']\nsecond line";
    {
        KeyFileUserDefaults defaults = open();
        EXPECT_EQ(defaults.stringForKey("saved.value"), std::nullopt);
        defaults.setString("saved.value", previous);
        defaults.setString("gone", "x");
        // Setting nullopt removes the key. The checks after reopening want it gone from the file's
        // text too, not merely read as absent.
        defaults.setString("gone", std::nullopt);
    }
    KeyFileUserDefaults reopened = open();
    EXPECT_EQ(reopened.stringForKey("saved.value"), previous);
    EXPECT_EQ(reopened.stringForKey("gone"), std::nullopt);
    EXPECT_EQ(readFile(file()).find("gone"), std::string::npos);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyFileUserDefaultsTest, KeysLumenoDoesNotKnowAreKept)
{
    writeFile(file(), "[Defaults]\nfutureSetting=42\nodd=maybe\n[Elsewhere]\nkey=value\n");
    KeyFileUserDefaults defaults = open();
    // The text "maybe" is no boolean and reads as false, yet it must survive unchanged when
    // setBool rewrites the file below.
    EXPECT_FALSE(defaults.boolForKey("odd"));
    defaults.setBool("hasSeenSetup", true);
    const std::string saved = readFile(file());
    for (std::string_view kept : {"futureSetting=42\n", "odd=maybe\n", "[Elsewhere]\nkey=value\n", "hasSeenSetup=true\n"}) {
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    }
}

TEST_F(KeyFileUserDefaultsTest, AFileKeptAsALinkStaysOneAndItsTargetChanges)
{
    // Dotfiles kept in a repository of their own, linked into place.
    const fs::path dotfiles = folder.path() / "dotfiles";
    writeFile(dotfiles / "lumeno.conf", "[Defaults]\nmine=true\n");
    fs::create_directories(appFolder());
    const struct {
        const char* name;
        // A relative target counts from the folder that holds the link: from
        // config/org.lumeno.Lumeno, ../../ climbs to the temporary root, and dotfiles lies below
        // that.
        fs::path linkTarget;
    } cases[] = {
        {"absolute link", dotfiles / "lumeno.conf"},
        {"relative link", fs::path("../../dotfiles/lumeno.conf")},
        {"link to a link", fs::path("defaults-link.conf")},
    };
    // Middle step of the third case: defaults.conf leads to defaults-link.conf, which leads to
    // lumeno.conf. The new value reaches dotfiles only if the chain is followed to its end.
    fs::create_symlink(dotfiles / "lumeno.conf", appFolder() / "defaults-link.conf");
    bool value = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself and not what it points to, so the shared target carries over
        // from case to case.
        fs::remove(file());
        fs::create_symlink(c.linkTarget, file());
        // Alternates true, false, true, so each case has to change the target. With a constant
        // value, a later case could pass on what an earlier one had left there.
        value = !value;

        open().setBool("hasSeenSetup", value);

        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(file())));
        EXPECT_EQ(fs::read_symlink(file()), c.linkTarget);
        const std::string saved = readFile(dotfiles / "lumeno.conf");
        EXPECT_NE(saved.find(value ? "hasSeenSetup=true" : "hasSeenSetup=false"), std::string::npos) << saved;
        EXPECT_NE(saved.find("mine=true"), std::string::npos) << saved;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyFileUserDefaultsTest, AnUnusableFileIsKeptAsideAndTheDefaultsStartEmpty)
{
    const struct {
        std::string_view name;
        // The binary case states its length, 10 leading bytes plus 17 for hasSeenSetup=true,
        // because its zero bytes would end a plain C string. The literals are split after \x7f and
        // \xfc since the following E and e would otherwise be read as more hex digits.
        std::string contents;
        fs::perms permissions;
    } cases[] = {
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0hasSeenSetup=true", 27), fs::perms::owner_read},
        {"not UTF-8", "[Defaults]\nhasSeenSetup=tr\xfc" "e\n", fs::perms::owner_read},
        {"no group", "hasSeenSetup=true\n", fs::perms::owner_read},
        {"unreadable", "[Defaults]\nhasSeenSetup=true\n", fs::perms::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder and log are shared by the cases, so both are emptied; otherwise the counts of one
        // log line and one kept file would include earlier cases.
        fs::remove_all(appFolder());
        log.lines.clear();
        writeFile(file(), c.contents);
        fs::permissions(file(), c.permissions);

        KeyFileUserDefaults defaults = open();
        EXPECT_FALSE(defaults.boolForKey("hasSeenSetup"));
        // This has to stop the test on failure, because log.lines[0] is read below.
        ASSERT_EQ(log.lines.size(), 1u);
        const std::vector<fs::path> aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(log.lines[0].find(aside[0].string()), std::string::npos) << log.lines[0];
        // The unreadable case started with no permission bits at all, so reading is allowed here
        // before the bytes are compared.
        fs::permissions(aside[0], fs::perms::owner_read);
        EXPECT_EQ(readFile(aside[0]), c.contents);

        defaults.setBool("hasSeenSetup", true);
        // A second store reads the value from disk, which shows that saving works again once the
        // bad file is out of the way. Asking the first store would only show what it holds in
        // memory.
        EXPECT_TRUE(KeyFileUserDefaults::inConfigFolder(configHome(), "org.lumeno.Lumeno", log.logger())
                        .boolForKey("hasSeenSetup"));
    }
}

TEST_F(KeyFileUserDefaultsTest, AReadOnlyFolderKeepsTheOldFileAndTheNewValueInMemory)
{
    writeFile(file(), "[Defaults]\nhasSeenSetup=false\n");
    const std::string before = readFile(file());
    // Comes after the file is written, since without write permission on the folder no entry can
    // be created, renamed or removed in it.
    testing::makeReadOnly(appFolder());

    KeyFileUserDefaults defaults = open();
    defaults.setBool("hasSeenSetup", true);
    defaults.setBool("another", true);

    EXPECT_TRUE(defaults.boolForKey("hasSeenSetup"));
    EXPECT_TRUE(defaults.boolForKey("another"));
    EXPECT_EQ(readFile(file()), before);
    ASSERT_EQ(log.lines.size(), 1u) << "every failed write after the first says nothing new";
    EXPECT_NE(log.lines[0].find("Permission denied"), std::string::npos) << log.lines[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(appFolder()), fs::directory_iterator()), 1)
        << "no temporary file left behind";
}

TEST_F(KeyFileUserDefaultsTest, AGarbageFileThatCannotBeMovedAsideIsNeverOverwritten)
{
    writeFile(file(), "garbage\n");
    // Moving the file aside needs write access to the folder, but writing into the existing file
    // does not. A store that fell back to writing in place would therefore destroy the contents.
    testing::makeReadOnly(appFolder());

    KeyFileUserDefaults defaults = open();
    defaults.setBool("hasSeenSetup", true);

    EXPECT_TRUE(defaults.boolForKey("hasSeenSetup"));
    EXPECT_EQ(readFile(file()), "garbage\n");
    // Opening and the later setBool share this one line; the value that could not be saved adds no
    // second complaint.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(KeyFileUserDefaultsTest, AKeyThatWouldBreakTheFileIsRefused)
{
    KeyFileUserDefaults defaults = open();
    defaults.setBool("hasSeenSetup", true);
    const std::string before = readFile(file());
    // In a key file, an equals sign would end the key early, a newline would start another line,
    // and brackets would read as a group header. The empty key leaves nothing before the equals
    // sign.
    for (std::string key : {"a=b", "new\nline", "[group]", ""}) {
        defaults.setBool(key, true);
        EXPECT_FALSE(defaults.boolForKey(key)) << key;
    }
    EXPECT_EQ(readFile(file()), before);
    // One line for each of the four refused keys; the accepted hasSeenSetup adds none.
    EXPECT_EQ(log.lines.size(), 4u);
}

} // namespace
} // namespace lumeno::platform
