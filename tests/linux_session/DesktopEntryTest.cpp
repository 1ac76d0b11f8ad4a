// Reading desktop files, splitting their Exec lines, and choosing the
// settings application for the current desktop.
#include "platform/linux/session/DesktopEntryFile.h"
#include "platform/linux/session/ExecCommand.h"
#include "platform/linux/session/SettingsApplicationFinder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using lumeno::platform::DesktopEntryFile;
using lumeno::platform::ExecCommand;
using lumeno::platform::SettingsApplicationFinder;
using lumeno::platform::SettingsPanel;
using Arguments = std::vector<std::string>;

// Each row pairs an Exec line with the arguments split must give, or with nullopt where it must
// refuse the line as a whole instead of returning the part it could read.
TEST(ExecCommand, SplitsAsTheDesktopEntrySpecificationSays)
{
    // The three values feed the field codes: %c becomes Keyboard, %k the file's path, and %i the
    // two arguments --icon and input-keyboard.
    const ExecCommand::Context context{"Keyboard", "input-keyboard", "/usr/share/applications/k.desktop"};
    struct Case {
        const char* exec;
        std::optional<Arguments> expected;
    };
    // Codes for files and URLs vanish, since nothing is opened, while an unknown code, a lone % or
    // an unclosed quote refuses the line. A quoted empty string still counts as an argument, so
    // the fifth row has three. A line left with no words, such as %U alone, gives nullopt and not
    // an empty list, so a caller that gets a list also has a program name.
    const Case cases[] = {
        {"gnome-control-center keyboard", Arguments{"gnome-control-center", "keyboard"}},
        {"  spaced   out  ", Arguments{"spaced", "out"}},
        {"\"/opt/My Settings/bin/run\" --x", Arguments{"/opt/My Settings/bin/run", "--x"}},
        {R"(tool "a \"quoted\" \$HOME \`cmd\` back\\slash")", Arguments{"tool", R"(a "quoted" $HOME `cmd` back\slash)"}},
        {"tool \"\" last", Arguments{"tool", "", "last"}},
        {"tool %U", Arguments{"tool"}},
        {"tool %f %F %u %d %D %n %N %v %m end", Arguments{"tool", "end"}},
        {"tool 100%%", Arguments{"tool", "100%"}},
        {"tool %i", Arguments{"tool", "--icon", "input-keyboard"}},
        {"tool --name=%c --from=%k", Arguments{"tool", "--name=Keyboard", "--from=/usr/share/applications/k.desktop"}},
        {"tool $(rm -rf ~) ; reboot", Arguments{"tool", "$(rm", "-rf", "~)", ";", "reboot"}}, // no shell: plain words
        {"tool \"unclosed", std::nullopt},
        {"tool %z", std::nullopt},
        {"tool %", std::nullopt},
        {"", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(ExecCommand::split(c.exec, context), c.expected);
    }
}

TEST(DesktopEntryFile, ReadsTheMainGroupOnly)
{
    // The raw string passes backslashes through as a file would hold them, and the two blanks
    // after run are part of the input.
    const std::optional<DesktopEntryFile> entry = DesktopEntryFile::parse(R"(# comment
[Desktop Entry]
Name=Key\sBoard\\s
Name[de]=Tastatur
Exec=run  
OnlyShowIn=GNOME;Unity;X-Odd\;Name;
Hidden=true

[Desktop Action Other]
Exec=other
Type=Link
)",
                                                                          "k.desktop");
    // Must be an ASSERT, because the lines below dereference the entry.
    ASSERT_TRUE(entry);
    // Escapes are decoded once, from left to right: \s turns into a space, while \\s turns into a
    // backslash and a plain s. The German name under Name[de] is a key of its own and does not
    // replace Name.
    EXPECT_EQ(entry->value("Name"), "Key Board\\s");
    EXPECT_EQ(entry->value("Exec"), "run");
    // Type appears only under the second group, so a value here would mean that keys leak in from
    // the action.
    EXPECT_EQ(entry->value("Type"), std::nullopt);
    // An escaped semicolon stays inside its item, and the closing one adds no empty item: three
    // items, not four or five.
    EXPECT_EQ(entry->list("OnlyShowIn"), (Arguments{"GNOME", "Unity", "X-Odd;Name"}));
    EXPECT_TRUE(entry->boolean("Hidden"));
    // A key that is absent reads as false.
    EXPECT_FALSE(entry->boolean("NoDisplay"));
    // Without a [Desktop Entry] group there is no entry at all.
    EXPECT_FALSE(DesktopEntryFile::parse("[Other]\nExec=x\n", "x.desktop"));
}

class SettingsApplicationFinderTest : public ::testing::Test {
protected:
    fs::path root() const { return folder.path().toStdString(); }
    // Puts extra ahead of the default keys so that a test can override them: Type=Link in extra
    // comes before Type=Application and wins.
    void write(const std::string& dataFolder, const std::string& id, const std::string& extra)
    {
        fs::create_directories(root() / dataFolder / "applications");
        std::ofstream(root() / dataFolder / "applications" / id)
            << "[Desktop Entry]\n" << extra << "Type=Application\nExec=" << id << "\n"; // the first of a key counts
    }
    // Builds a new finder for each call, after the test has written its files. Only the file name
    // is returned, so the result does not tell the home folder from the system one.
    std::optional<std::string> found(SettingsPanel panel, std::vector<std::string> desktops) const
    {
        SettingsApplicationFinder finder({root() / "home", root() / "system"}, std::move(desktops));
        std::optional<DesktopEntryFile> entry = finder.find(panel);
        return entry ? std::optional(entry->file().filename().string()) : std::nullopt;
    }

    QTemporaryDir folder;
};

TEST_F(SettingsApplicationFinderTest, PicksTheCurrentDesktopsOwnPanel)
{
    // NoDisplay keeps an entry out of menus, yet the first row below still expects this one to be
    // chosen.
    write("system", "gnome-keyboard-panel.desktop", "OnlyShowIn=GNOME;Unity;\nNoDisplay=true\n");
    write("system", "systemsettings.desktop", "OnlyShowIn=KDE;\n");
    write("system", "xfce-keyboard-settings.desktop", "OnlyShowIn=XFCE;\n");
    write("system", "kcm_autostart.desktop", "");
    struct Case {
        SettingsPanel panel;
        std::vector<std::string> desktops;
        std::optional<std::string> expected;
    };
    // One matching name anywhere in the desktop list is enough: ubuntu matches nothing, GNOME
    // does. With no desktop known, an entry limited by OnlyShowIn is not offered.
    const Case cases[] = {
        {SettingsPanel::keyboardShortcuts, {"ubuntu", "GNOME"}, "gnome-keyboard-panel.desktop"},
        {SettingsPanel::keyboardShortcuts, {"KDE"}, "systemsettings.desktop"},
        {SettingsPanel::keyboardShortcuts, {"XFCE"}, "xfce-keyboard-settings.desktop"},
        {SettingsPanel::keyboardShortcuts, {"i3"}, std::nullopt},
        {SettingsPanel::keyboardShortcuts, {}, std::nullopt},
        {SettingsPanel::systemSettings, {"KDE"}, "systemsettings.desktop"},
        {SettingsPanel::systemSettings, {"GNOME"}, std::nullopt},
        {SettingsPanel::autostart, {"GNOME"}, "kcm_autostart.desktop"}, // meant for every desktop
    };
    for (const Case& c : cases) {
        // back() on an empty vector is undefined, hence the check first.
        SCOPED_TRACE(c.desktops.empty() ? "no desktop" : c.desktops.back());
        EXPECT_EQ(found(c.panel, c.desktops), c.expected);
    }
}

// The first four files are each ruled out by a different key, which leaves the one whose TryExec
// names a program that exists.
TEST_F(SettingsApplicationFinderTest, PassesOverEntriesThatMustNotBeStarted)
{
    write("system", "gnome-keyboard-panel.desktop", "Hidden=true\n");
    write("system", "systemsettings.desktop", "NotShowIn=GNOME;\n");
    write("system", "xfce-keyboard-settings.desktop", "TryExec=/nonexistent/xfce4-keyboard-settings\n");
    write("system", "mate-keybinding.desktop", "Type=Link\n");
    write("system", "cinnamon-settings-keyboard.desktop", "TryExec=/bin/sh\n");
    EXPECT_EQ(found(SettingsPanel::keyboardShortcuts, {"GNOME"}), "cinnamon-settings-keyboard.desktop");
}

TEST_F(SettingsApplicationFinderTest, TheUsersOwnEntryHidesTheSystemOne)
{
    write("system", "gnome-keyboard-panel.desktop", "");
    // Same id as the system file, so this one stands in for it. Being hidden, it removes the panel
    // altogether, and the search moves on to the next candidate.
    write("home", "gnome-keyboard-panel.desktop", "Hidden=true\n");
    write("system", "xfce-keyboard-settings.desktop", "");
    EXPECT_EQ(found(SettingsPanel::keyboardShortcuts, {"GNOME"}), "xfce-keyboard-settings.desktop");
}

TEST_F(SettingsApplicationFinderTest, FindsApplicationsOnlyByAPlainDesktopFileId)
{
    write("system", "org.example.App.desktop", "");
    SettingsApplicationFinder finder({root() / "system"}, {});
    EXPECT_TRUE(finder.findById("org.example.App.desktop"));
    // Joined to the applications folder, the first id leads to the very file written above, and
    // the second, being absolute, would replace the folder entirely. The form of the id has to be
    // what refuses them.
    for (const char* id : {"../applications/org.example.App.desktop", "/etc/passwd", "", ".hidden.desktop",
                           "sub/org.example.App.desktop"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(finder.findById(id));
    }
}

} // namespace
