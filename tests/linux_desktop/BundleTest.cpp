/*
 * Checks how a program finds its resources, its own executable and the user's home directory on
 * Linux, and which places count as installed. Resource lookup runs against a temporary folder
 * tree, while the installation cases are plain path strings that are compared without creating
 * files. The folders a bundle returns for a home directory are the input to
 * isInstalledInApplications(), so those tests cover the two together.
 */
#include "app/SetupState.h"
#include "platform/linux/desktop/LinuxBundle.h"
#include "platform/linux/desktop/LinuxProcesses.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using lumeno::platform::LinuxBundle;
namespace fs = std::filesystem;

TEST(LinuxBundle, FindsResourcesInTheShareFolderBesideItsBinFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const fs::path prefix = root.path().toStdString();
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "lumeno" / "ThirdPartyLicenses");
    std::ofstream(prefix / "share" / "lumeno" / "ThirdPartyLicenses" / "Licenses.txt") << "text";
    std::ofstream(prefix / "share" / "lumeno" / "catalog.qm") << "catalog";

    // No file exists at this executable path; the bundle only derives the share folder from it.
    const LinuxBundle bundle("org.lumeno.Lumeno", prefix / "bin" / "lumeno");
    EXPECT_EQ(bundle.location(), (prefix / "bin" / "lumeno").string());
    EXPECT_EQ(bundle.resourcePath("Licenses", "txt", "ThirdPartyLicenses"),
              (prefix / "share" / "lumeno" / "ThirdPartyLicenses" / "Licenses.txt").string());
    EXPECT_EQ(bundle.resourcePath("catalog", "qm", ""), (prefix / "share" / "lumeno" / "catalog.qm").string());
    // The file exists, but one folder deeper. A lookup without a subfolder must not search below
    // the resource folder.
    EXPECT_EQ(bundle.resourcePath("Licenses", "txt", ""), std::nullopt);
    EXPECT_EQ(bundle.resourcePath("Missing", "txt", "ThirdPartyLicenses"), std::nullopt);
}

TEST(LinuxBundle, WithoutAKnownExecutableHasNoResources)
{
    const LinuxBundle bundle("org.lumeno.Lumeno", {});
    // An empty executable path gives no folder to start from, so the answer is absent and not a
    // path relative to the working directory.
    EXPECT_EQ(bundle.resourcePath("lumeno", "desktop", ""), std::nullopt);
}

TEST(LinuxBundle, TheRunningExecutableIsThisProgram)
{
    const fs::path executable = LinuxBundle::runningExecutable();
    ASSERT_FALSE(executable.empty());
    EXPECT_TRUE(executable.is_absolute());
    // Tied to the name of the test program: renaming that build target means changing this too.
    EXPECT_EQ(executable.filename(), "linux_desktop_tests");
}

TEST(LinuxBundle, InstalledMeansBelowAFolderWhereSoftwareIsInstalled)
{
    struct Case {
        const char* executable;
        bool installed;
    };
    // "/usr/bin-old" and "/optional" begin with the same letters as "/usr/bin" and "/opt" but are
    // other folders, so whole path components must match. In the last case the three ".." climb
    // from bin through local and usr to the root, which leaves "/tmp/lumeno".
    const Case cases[] = {
        {"/usr/bin/lumeno", true},
        {"/usr/local/bin/lumeno", true},
        {"/opt/lumeno/bin/lumeno", true},
        {"/home/someone/.local/bin/lumeno", true},
        {"/home/someone/Applications/Lumeno.AppImage", true},
        {"/home/someone/src/lumeno/build/release/bin/lumeno", false},
        {"/home/someone/Downloads/lumeno", false},
        {"/tmp/lumeno", false},
        {"/usr/bin-old/lumeno", false},
        {"/optional/lumeno", false},
        {"/usr/local/bin/../../../tmp/lumeno", false},
    };
    const LinuxBundle bundle("org.lumeno.Lumeno", "/usr/bin/lumeno");
    const auto folders = bundle.applicationFolders("/home/someone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(lumeno::isInstalledInApplications(c.executable, folders), c.installed);
    }
}

TEST(LinuxBundle, WithoutAHomeOnlyTheSystemFoldersCount)
{
    const LinuxBundle bundle("org.lumeno.Lumeno", "/usr/bin/lumeno");
    const auto folders = bundle.applicationFolders("");
    EXPECT_TRUE(lumeno::isInstalledInApplications("/usr/bin/lumeno", folders));
    // Appending to an empty home would produce exactly these folders at the root, so the per-user
    // ones must be left out altogether.
    EXPECT_FALSE(lumeno::isInstalledInApplications("/.local/bin/lumeno", folders));
    EXPECT_FALSE(lumeno::isInstalledInApplications("/Applications/lumeno", folders));
}

TEST(LinuxProcesses, TheHomeDirectoryComesFromHomeOrElseThePasswdEntry)
{
    // The environment is shared by the whole process, so the value is put back at the end for the
    // tests that follow.
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "/home/elsewhere");
    EXPECT_EQ(lumeno::platform::LinuxProcesses::userHomeDirectory(), "/home/elsewhere");
    // A relative HOME says nothing usable.
    qputenv("HOME", "relative/home");
    const std::string fromPasswd = lumeno::platform::LinuxProcesses::userHomeDirectory();
    EXPECT_TRUE(fs::path(fromPasswd).is_absolute()) << fromPasswd;
    qputenv("HOME", saved);
}

} // namespace
