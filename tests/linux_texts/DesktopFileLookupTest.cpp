/*
 * Resolves application ids against real files in a temporary tree that holds a user data folder
 * and two system ones. A test first writes desktop files, then queries a lookup built over those
 * same folders. The answer is either the path that write() returned or nothing.
 */
#include "platform/linux/texts/DesktopFileLookup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;

class DesktopFileLookupTest : public ::testing::Test {
protected:
    fs::path root() const { return folder.path().toStdString(); }
    fs::path dataHome() const { return root() / "home"; }
    fs::path local() const { return root() / "usr/local/share"; }
    fs::path system() const { return root() / "usr/share"; }

    fs::path write(const fs::path& base, const fs::path& relative, std::string_view contents)
    {
        const fs::path path = base / "applications" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << contents;
        return path;
    }

    // The folders go in order of precedence: the user's own, then local before system. The
    // expectations in the tests rest on that order.
    DesktopFileLookup lookup() const { return DesktopFileLookup({dataHome(), {local(), system()}, {}, {}}); }

    static constexpr std::string_view application = "[Desktop Entry]\nType=Application\nExec=x\n";

private:
    QTemporaryDir folder;
};

TEST_F(DesktopFileLookupTest, FindsTheFileThatCountsForAnId)
{
    const fs::path tweaks = write(system(), "org.gnome.tweaks.desktop", application);
    // A subfolder joins the id with a dash, so this file answers to kde-foo-bar.desktop. One dash
    // there stands for a folder and the other belongs to the file name.
    const fs::path kde = write(system(), "kde/foo-bar.desktop", application);
    const fs::path nested = write(local(), "xfce4/settings/manager.desktop", application);
    const fs::path mine = write(dataHome(), "xfce-settings-manager.desktop", application);
    write(system(), "xfce-settings-manager.desktop", application);

    const DesktopFileLookup files = lookup();
    EXPECT_EQ(files.find("org.gnome.tweaks.desktop"), tweaks);
    EXPECT_EQ(files.find("org.gnome.tweaks"), tweaks);
    EXPECT_EQ(files.find("kde-foo-bar.desktop"), kde);
    EXPECT_EQ(files.find("xfce4-settings-manager.desktop"), nested);
    EXPECT_EQ(files.find("xfce-settings-manager.desktop"), mine);
    EXPECT_EQ(files.find("missing.desktop"), std::nullopt);
}

TEST_F(DesktopFileLookupTest, AHiddenOrBrokenFileHidesTheApplication)
{
    write(system(), "hidden.desktop", application);
    // The user's copy must end the search. Falling through to the system file of the same id would
    // bring the application back.
    write(dataHome(), "hidden.desktop", "[Desktop Entry]\nHidden=true\n");
    write(system(), "broken.desktop", application);
    write(local(), "broken.desktop", "garbage without structure\n");

    EXPECT_EQ(lookup().find("hidden.desktop"), std::nullopt);
    EXPECT_EQ(lookup().find("broken.desktop"), std::nullopt);
}

TEST_F(DesktopFileLookupTest, AnIdCannotNameAPathOfItsOwn)
{
    write(system(), "inside.desktop", application);
    std::ofstream(root() / "usr/outside.desktop") << application;
    // The last id collapses to inside, which does exist, so a lookup that normalised the path
    // before checking the id would wrongly succeed.
    for (std::string_view id : {"../outside.desktop", "../../usr/outside", "/etc/passwd", ".desktop", "a/../inside"}) {
        EXPECT_EQ(lookup().find(id), std::nullopt) << id;
    }
}

} // namespace
} // namespace lumeno::platform
