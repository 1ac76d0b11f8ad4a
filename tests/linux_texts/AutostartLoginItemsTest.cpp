/*
 * Checks how Lumeno is registered to start at login through an autostart desktop entry, on real
 * files below a temporary folder. The fixture lays out a user config folder, a system-wide one and
 * a data folder, and builds the object under test over them. Tests write entry files, call the
 * object, then judge the result by its status, by the file read back and by what the recording log
 * and workspace caught. The user's entry takes precedence over the system-wide one of the same
 * name, and several tests rest on that.
 */
#include "platform/linux/texts/AutostartLoginItems.h"

#include "platform/linux/texts/DesktopEntry.h"
#include "platform/linux/texts/DesktopExec.h"
#include "TextsTestSupport.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

class AutostartLoginItemsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so folder already exists when root() asks for its
    // path.
    AutostartLoginItemsTest() { installExecutable(root() / "bin/lumeno"); }

    fs::path root() const { return folder.path(); }
    fs::path configHome() const { return root() / "config"; }
    fs::path systemConfig() const { return root() / "etc/xdg"; }
    fs::path dataDir() const { return root() / "usr/share"; }
    fs::path entry() const { return configHome() / "autostart/org.lumeno.Lumeno.desktop"; }

    // Also makes path the program that later loginItems() calls are given, so a test can move the
    // program by installing it again.
    void installExecutable(const fs::path& path)
    {
        writeFile(path, "#!/bin/sh\n");
        executable = path;
    }

    // Builds a new object over the same folders, log and workspace, so what one call leaves for
    // the next lies in the files. The desktops list matters only to the tests that open the
    // settings; by default it is empty.
    AutostartLoginItems loginItems(std::vector<std::string> desktops = {})
    {
        return AutostartLoginItems({{root() / "data", {dataDir()}, configHome(), {systemConfig()}},
                                    "org.lumeno.Lumeno",
                                    executable,
                                    "Lumeno",
                                    std::move(desktops)},
                                   workspace, log.logger());
    }

    // Undoes both layers of the Exec line: string() removes the desktop entry escapes, split() the
    // command line quoting. An unparsable entry, a missing Exec or a refused command line gives an
    // empty list, which fails the caller's comparison instead of throwing.
    std::vector<std::string> execArguments() const
    {
        const std::optional<DesktopEntry> parsed = DesktopEntry::parse(readFile(entry())).entry;
        const std::optional<std::string> exec = parsed ? parsed->string("Desktop Entry", "Exec") : std::nullopt;
        return exec ? DesktopExec::split(*exec).value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    }

    testing::TemporaryFolder folder;
    testing::RecordingLogSink log;
    testing::RecordingWorkspace workspace;
    fs::path executable;
};

TEST_F(AutostartLoginItemsTest, RegisteringWritesAnEntryThatStartsThisVeryProgram)
{
    // Each name strains a different rule: spaces and quotes need quoting, $ and backticks mean
    // something to a shell, % starts a field code, a backslash is escaped in both layers, and
    // non-ASCII letters must pass unchanged.
    for (std::string_view name : {"lumeno", "My Apps/lumeno", "it's \"quoted\"/lumeno", "$HOME/lumeno",
                                  "100%/lumeno", "back\\slash/lumeno", "`tick`/lumeno", "Übersicht/lümeno"}) {
        SCOPED_TRACE(name);
        installExecutable(root() / "opt" / name);
        AutostartLoginItems items = loginItems();
        // Holds on later passes only because the pass before unregistered and left no entry
        // behind.
        ASSERT_EQ(items.status(), LoginItemStatus::notRegistered);

        EXPECT_TRUE(items.registerMainApp().ok());
        EXPECT_EQ(items.status(), LoginItemStatus::enabled);
        // Exactly one argument: a path that split at its space, as "My Apps/lumeno" could, would
        // give two.
        EXPECT_EQ(execArguments(), std::vector<std::string>{executable.string()});

        EXPECT_TRUE(items.unregisterMainApp().ok());
        // With no system-wide entry to override, unregistering deletes the file rather than
        // leaving a hidden entry.
        EXPECT_FALSE(fs::exists(entry()));
        EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AutostartLoginItemsTest, TheStatusComesFromTheEntryThatCounts)
{
    // Quoted for the command line first and escaped for the file second, the reverse of the order
    // in which execArguments() takes them off.
    const std::string ours = "Exec=" + DesktopEntry::escapeString(DesktopExec::quote(std::vector{executable.string()}))
                             + "\n";
    const std::string header = "[Desktop Entry]\nType=Application\nName=Lumeno\n";
    // user and system are the texts of the two entry files; nullopt means that the file is not
    // written. An entry counts as enabled when its Exec names our existing program, with or
    // without further arguments, and neither Hidden=true nor the GNOME switch turns it off. The
    // last two rows pin the precedence: whichever way the two files disagree, the user's decides.
    const struct {
        std::string_view name;
        std::optional<std::string> user;
        std::optional<std::string> system;
        LoginItemStatus expected;
    } cases[] = {
        {"none", std::nullopt, std::nullopt, LoginItemStatus::notRegistered},
        {"ours", header + ours, std::nullopt, LoginItemStatus::enabled},
        {"ours with arguments", header + "Exec=" + executable.string() + " --quiet\n", std::nullopt,
         LoginItemStatus::enabled},
        {"hidden", header + ours + "Hidden=true\n", std::nullopt, LoginItemStatus::notRegistered},
        {"switched off for GNOME", header + ours + "X-GNOME-Autostart-enabled=false\n", std::nullopt,
         LoginItemStatus::notRegistered},
        {"switched on for GNOME", header + ours + "X-GNOME-Autostart-enabled=true\n", std::nullopt,
         LoginItemStatus::enabled},
        {"another program", header + "Exec=/usr/bin/other-lumeno\n", std::nullopt, LoginItemStatus::notRegistered},
        {"program missing", header + "Exec=" + (root() / "gone/lumeno").string() + "\n", std::nullopt,
         LoginItemStatus::notRegistered},
        {"no Exec", header, std::nullopt, LoginItemStatus::notRegistered},
        {"malformed Exec", header + "Exec=\"" + executable.string() + "\n", std::nullopt,
         LoginItemStatus::notRegistered},
        {"system-wide only", std::nullopt, header + ours, LoginItemStatus::enabled},
        {"system-wide, hidden by the user", header + "Hidden=true\n", header + ours, LoginItemStatus::notRegistered},
        {"the user's entry wins", header + ours, header + "Hidden=true\n", LoginItemStatus::enabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both folders, or a file from the row before would decide a row that leaves it
        // out.
        fs::remove_all(configHome());
        fs::remove_all(systemConfig());
        if (c.user) {
            writeFile(entry(), *c.user);
        }
        if (c.system) {
            writeFile(systemConfig() / "autostart/org.lumeno.Lumeno.desktop", *c.system);
        }
        EXPECT_EQ(loginItems().status(), c.expected);
    }
    // Even the malformed Exec and the missing program are ordinary "not registered" answers and
    // log nothing.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AutostartLoginItemsTest, AGarbageEntryIsReportedOnceAndKeptAsideOnRegistering)
{
    writeFile(entry(), "this is not a desktop entry\n");
    AutostartLoginItems items = loginItems();
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    // Asked twice on purpose: the second answer must be the same without a second log line.
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    // Stops the test here if the line is missing, since log.lines[0] is read next.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(entry().string()), std::string::npos);

    EXPECT_TRUE(items.registerMainApp().ok());
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    int asideCount = 0;
    // Whatever lies beside the entry must be the old garbage, text intact, and there must be one
    // such file. Its name is left open.
    for (const fs::directory_entry& file : fs::directory_iterator(entry().parent_path())) {
        if (file.path() != entry()) {
            ++asideCount;
            EXPECT_EQ(readFile(file.path()), "this is not a desktop entry\n");
        }
    }
    EXPECT_EQ(asideCount, 1);
}

TEST_F(AutostartLoginItemsTest, RegisteringKeepsWhatThePersonAddedToTheEntry)
{
    // The entry names another program and is switched off in two ways, so registering has to
    // change Exec and undo both switches before the status can be enabled.
    writeFile(entry(), "[Desktop Entry]\nType=Application\nName=My Lumeno\nExec=/old/place/lumeno\n"
                       "X-GNOME-Autostart-Delay=10\nHidden=true\nX-GNOME-Autostart-enabled=false\n");
    AutostartLoginItems items = loginItems();
    EXPECT_TRUE(items.registerMainApp().ok());
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    const std::optional<DesktopEntry> saved = DesktopEntry::parse(readFile(entry())).entry;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->string("Desktop Entry", "Name"), "My Lumeno");
    EXPECT_EQ(saved->string("Desktop Entry", "X-GNOME-Autostart-Delay"), "10");
    // nullopt and not false: the Hidden key is taken out rather than rewritten.
    EXPECT_EQ(saved->boolean("Desktop Entry", "Hidden"), std::nullopt);
}

// Unregistering leaves the system-wide file alone and writes a user entry with Hidden=true, which
// wins over it. Registering again has to lift that hiding.
TEST_F(AutostartLoginItemsTest, UnregisteringHidesASystemWideEntryForThisUser)
{
    writeFile(systemConfig() / "autostart/org.lumeno.Lumeno.desktop",
              "[Desktop Entry]\nType=Application\nExec=" + executable.string() + "\n");
    AutostartLoginItems items = loginItems();
    ASSERT_EQ(items.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(items.unregisterMainApp().ok());
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    // value() throws when the entry does not parse, so a broken file fails the test rather than
    // passing as not hidden.
    EXPECT_EQ(DesktopEntry::parse(readFile(entry())).entry.value().boolean("Desktop Entry", "Hidden"), true);
    EXPECT_TRUE(items.registerMainApp().ok());
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
}

// The folder is made read-only, not the entry, so the failure comes from placing a file there. The
// old text must survive it unchanged.
TEST_F(AutostartLoginItemsTest, AFailedWriteLeavesTheOldEntryAndSaysWhy)
{
    writeFile(entry(), "[Desktop Entry]\nType=Application\nExec=/old/place/lumeno\nHidden=true\n");
    const std::string before = readFile(entry());
    testing::makeReadOnly(entry().parent_path());

    const Result<void, LoginItemError> outcome = loginItems().registerMainApp();
    ASSERT_FALSE(outcome.ok());
    const LoginItemError& failure = outcome.error();
    // The message must name the folder concerned and carry the system's own reason, so that a
    // person can act on it.
    EXPECT_NE(failure.description.find(entry().parent_path().string()), std::string::npos) << failure.description;
    EXPECT_NE(failure.description.find("Permission denied"), std::string::npos) << failure.description;
    EXPECT_EQ(readFile(entry()), before);
    // One item in the folder means that the failed attempt left no partial file beside the entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(entry().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(AutostartLoginItemsTest, AMissingFolderThatCannotBeCreatedFailsWithAReason)
{
    // The config folder exists but is read-only, so the step that fails is making the autostart
    // folder inside it.
    fs::create_directories(configHome());
    testing::makeReadOnly(configHome());
    const Result<void, LoginItemError> outcome = loginItems().registerMainApp();
    ASSERT_FALSE(outcome.ok());
    const LoginItemError& failure = outcome.error();
    EXPECT_NE(failure.description.find("autostart"), std::string::npos) << failure.description;
    EXPECT_EQ(loginItems().status(), LoginItemStatus::notRegistered);
}

TEST_F(AutostartLoginItemsTest, OpensTheDesktopsAutostartSettingsOrElseTheFolder)
{
    // These stand in for installed settings programs; the lookup goes by the desktop file's name
    // in the data folder. NoDisplay=true on the first must not keep it from being opened.
    writeFile(dataDir() / "applications/kcm_autostart.desktop",
              "[Desktop Entry]\nType=Application\nExec=systemsettings kcm_autostart\nNoDisplay=true\n");
    writeFile(dataDir() / "applications/xfce-session-settings.desktop",
              "[Desktop Entry]\nType=Application\nExec=xfce4-session-settings\n");

    loginItems({"KDE"}).openLoginItemsSettings();
    // The first name, "ubuntu", leads to no settings program here, so the search has to go on to
    // "XFCE".
    loginItems({"ubuntu", "XFCE"}).openLoginItemsSettings();
    EXPECT_EQ(workspace.openedApplications,
              (std::vector<std::string>{(dataDir() / "applications/kcm_autostart.desktop").string(),
                                        (dataDir() / "applications/xfce-session-settings.desktop").string()}));

    loginItems({"GNOME"}).openLoginItemsSettings(); // GNOME Tweaks is not installed
    loginItems({}).openLoginItemsSettings();
    const std::string folderAddress = "file://" + (configHome() / "autostart").string();
    // Twice the same address: once for a desktop whose tool is not installed, once for no desktop
    // at all.
    EXPECT_EQ(workspace.openedURLs, (std::vector<std::string>{folderAddress, folderAddress}));
    // Nothing in this test made the folder, so opening it must have created it first.
    EXPECT_TRUE(fs::is_directory(configHome() / "autostart"));
}

} // namespace
} // namespace lumeno::platform
