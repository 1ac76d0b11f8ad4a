// Choosing the settings application for the current desktop among
// fixture desktop files.
#include "platform/linux/session/SettingsApplicationFinder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using lumeno::platform::SettingsApplicationFinder;
using lumeno::platform::SettingsPanel;
using lumeno::platform::XdgDirectories;

class SettingsApplicationFinderTest : public ::testing::Test {
protected:
    fs::path root() const { return folder.path().toStdString(); }
    // Adds Type=Application only when extra brings no Type of its own, so the file never holds the
    // key twice. Exec is always written, with the id as its command. The stream is a temporary
    // that closes at the end of the statement, so the file is complete when a finder reads it.
    void write(const std::string& dataFolder, const std::string& id, const std::string& extra)
    {
        fs::create_directories(root() / dataFolder / "applications");
        std::ofstream(root() / dataFolder / "applications" / id)
            << "[Desktop Entry]\n"
            << (extra.find("Type=") == std::string::npos ? "Type=Application\n" : "") << "Exec=" << id << "\n"
            << extra;
    }
    // find gives the path of the chosen file, which is cut down to its name so that tests can
    // compare it without knowing the temporary folder.
    std::optional<std::string> found(SettingsPanel panel, std::vector<std::string> desktops) const
    {
        std::optional<fs::path> file = finder(std::move(desktops)).find(panel);
        return file ? std::optional(file->filename().string()) : std::nullopt;
    }
    // The user's own data folder comes first and the list of system folders second, matching the
    // home and system names that tests pass to write.
    SettingsApplicationFinder finder(std::vector<std::string> desktops) const
    {
        return SettingsApplicationFinder(XdgDirectories{root() / "home", {root() / "system"}, {}, {}},
                                         std::move(desktops));
    }

    // Google Test makes a new fixture for each test, so every test starts with an empty folder,
    // and the files are removed with it.
    QTemporaryDir folder;
};

TEST_F(SettingsApplicationFinderTest, PicksTheCurrentDesktopsOwnPanel)
{
    write("system", "gnome-keyboard-panel.desktop", "OnlyShowIn=GNOME;Unity;\nNoDisplay=true\n");
    write("system", "systemsettings.desktop", "OnlyShowIn=KDE;\n");
    write("system", "xfce-keyboard-settings.desktop", "OnlyShowIn=XFCE;\n");
    // With neither OnlyShowIn nor NotShowIn, this entry is open to any desktop, which is why the
    // autostart row finds it under GNOME.
    write("system", "kcm_autostart.desktop", "");
    struct Case {
        SettingsPanel panel;
        std::vector<std::string> desktops;
        std::optional<std::string> expected;
    };
    // The same KDE file answers for both the shortcuts panel and the system settings, while GNOME
    // gets no system settings because none of the four files fits it.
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
        // Names the row in a failure by its last desktop, and guards the empty list, on which
        // back() must not be called.
        SCOPED_TRACE(c.desktops.empty() ? "no desktop" : c.desktops.back());
        EXPECT_EQ(found(c.panel, c.desktops), c.expected);
    }
}

// One reason for refusal per file: hidden, excluded on GNOME, a TryExec program that does not
// exist, and a type that is not an application. The last file passes its TryExec check because
// /bin/sh exists.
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
    // The id is the same in both folders and the home file decides. If the finder only skipped
    // hidden files, it would fall back to the system copy and return the GNOME panel instead of
    // the Xfce one.
    write("home", "gnome-keyboard-panel.desktop", "Hidden=true\n");
    write("system", "xfce-keyboard-settings.desktop", "");
    EXPECT_EQ(found(SettingsPanel::keyboardShortcuts, {"GNOME"}), "xfce-keyboard-settings.desktop");
}

TEST_F(SettingsApplicationFinderTest, FindsApplicationsOnlyByAPlainDesktopFileId)
{
    write("system", "org.example.App.desktop", "");
    // this-> is needed because the new variable already hides the fixture's method of the same
    // name within its own initializer. The empty desktop list shows that a lookup by id does not
    // depend on the desktop.
    const SettingsApplicationFinder finder = this->finder({});
    EXPECT_TRUE(finder.findById("org.example.App.desktop"));
    // The first id climbs out of the folder and back to the file that does exist, so it must be
    // turned down for its form and not for want of a file.
    for (const char* id : {"../applications/org.example.App.desktop", "/etc/passwd", "", ".hidden.desktop",
                           "sub/org.example.App.desktop"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(finder.findById(id));
    }
}

} // namespace
