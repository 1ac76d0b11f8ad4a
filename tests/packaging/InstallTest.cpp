// Installs the build into a temporary prefix, as `cmake --install` does for
// a person or a package, and runs what was installed there.
#include "ChildProcess.h"
#include "SysfsFixture.h"
#include "platform/BuildSettings.h"
#include "platform/shared/PosixDynamicLibraries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using lumeno::testing::ChildProcess;
using lumeno::testing::SysfsFixture;
using ::testing::HasSubstr;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto patience = 120s; // copying a sanitizer build, starting a program

struct Outcome {
    int exitStatus = -1;
    std::string output;
};

// Starts one program and blocks until it has ended, with patience as the limit. The output is
// collected while waiting, so a test can print it in its failure message next to the status.
Outcome run(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {})
{
    ChildProcess program(arguments, environment);
    Outcome outcome;
    outcome.exitStatus = program.waitForExit(outcome.output, patience);
    return outcome;
}

// Looks in two fixed folders and not along PATH. A tool that lives elsewhere, say in
// /usr/local/bin, counts as absent, and the check that needs it is left out.
bool toolInstalled(const char* name)
{
    for (const char* folder : {"/usr/bin/", "/bin/"}) {
        if (fs::exists(fs::path(folder) / name)) {
            return true;
        }
    }
    return false;
}

// The install is slow, so it happens once for the suite and the tests share the tree under prefix.
// A test may add files there, as the stray launcher does, but must leave the installed ones as
// they are, because the order of the tests is not fixed.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process ID keeps two test programs running at the same time out of each other's way:
        // process 4321 installs into lumeno-install-4321.
        prefix = fs::temp_directory_path() / ("lumeno-install-" + std::to_string(::getpid()));
        const Outcome installed = run({LUMENO_CMAKE, "--install", LUMENO_BUILD_DIR, "--prefix", prefix.string()});
        // The result is kept rather than asserted here, so that SetUp can report a failed install,
        // with its output, in each test.
        installOutput = installed.output;
        installStatus = installed.exitStatus;
    }

    static void TearDownTestSuite()
    {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the suite after its tests are done.
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
    }

    // A fatal failure in SetUp makes GoogleTest skip the body of the test, so no test looks for
    // files of an install that did not succeed.
    void SetUp() override { ASSERT_EQ(installStatus, 0) << installOutput; }

    static fs::path installedPath(const std::string& relative) { return prefix / relative; }

    static inline fs::path prefix;
    static inline std::string installOutput;
    // Starts as a failure, so SetUp passes only after an install has really returned 0.
    static inline int installStatus = -1;
};

TEST_F(InstallTest, LaysOutACompleteInstallation)
{
    // Several installed files are named after this identifier. Taking it from the build settings
    // keeps the list right when the identifier changes.
    const std::string id = lumeno::platform::build::bundleIdentifier;
    std::vector<std::string> expected = {
        "bin/lumeno-displays",
        "lib/lumeno/liblumeno-displayservices.so",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/icons/hicolor/scalable/status/lumeno-brightness-symbolic.svg",
        "share/lumeno/ThirdPartyLicenses/Licenses.txt",
        "share/doc/lumeno/copyright",
        "share/doc/lumeno/changelog.gz",
    };
    // This is an ordinary condition, not a preprocessor one: both branches are compiled, and the
    // macro has to be defined with a value in a build without the desktop program too.
    if (LUMENO_HAS_DESKTOP_PROGRAM) {
        // Installed with the desktop program only.
        expected.insert(expected.end(), {"bin/lumeno", "lib/lumeno/liblumeno-desktop.so",
                                         "share/applications/" + id + ".desktop",
                                         "share/lumeno/translations/lumeno_de.qm",
                                         "share/lumeno/icons/hicolor/index.theme"});
    }
    for (const std::string& relative : expected) {
        // EXPECT and not ASSERT, so that one run names every missing file. A folder or a dangling
        // link at the path fails as well.
        EXPECT_TRUE(fs::is_regular_file(installedPath(relative))) << relative;
    }
    // The system's hicolor index belongs to hicolor-icon-theme and must not
    // be replaced by the one of Lumeno's own theme folder.
    EXPECT_FALSE(fs::exists(installedPath("share/icons/hicolor/index.theme")));
}

TEST_F(InstallTest, AnInstalledLumenoFindsItsDisplayLibraryNextToItself)
{
    // dlopen reads $ORIGIN as the folder of the program that loads; for an
    // installed lumeno that is <prefix>/bin.
    std::string path = lumeno::platform::build::displayServicesPath;
    const std::string origin = "$ORIGIN";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the path begins with $ORIGIN. It has to be fatal, because the replacement below cuts off
    // that many characters whatever they are.
    ASSERT_EQ(path.rfind(origin, 0), 0u) << path;
    // Here the test program does the loading, so dlopen would put in the test's own folder.
    // Written out by hand, a path such as $ORIGIN/../lib/x.so becomes <prefix>/bin/../lib/x.so.
    path.replace(0, origin.size(), installedPath("bin").string());

    lumeno::platform::PosixDynamicLibraries libraries;
    // Declared after libraries, and so destroyed before it, while the object it was given still
    // exists.
    lumeno::platform::LibraryHandle library(libraries, libraries.open(path));
    ASSERT_TRUE(library) << path;
    // The two functions are looked up but not called, so the test does not touch the brightness of
    // the machine it runs on.
    EXPECT_NE(library.symbol("DisplayServicesGetBrightness"), nullptr);
    EXPECT_NE(library.symbol("DisplayServicesSetBrightness"), nullptr);
}

TEST_F(InstallTest, TheInstalledDisplaysToolSeesAFixtureLaptop)
{
    SysfsFixture sysfs;
    const lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);

    // The variable points the installed program at the fixture's tree, so the expected line
    // describes the made-up laptop and not the machine running the test.
    const Outcome listed =
        run({installedPath("bin/lumeno-displays").string()}, {{"LUMENO_SYSFS_ROOT", sysfs.root().string()}});
    EXPECT_EQ(listed.exitStatus, 0) << listed.output;
    EXPECT_THAT(listed.output, HasSubstr("card0-eDP-1  built-in panel, backlight intel_backlight  main  39%"));

    const Outcome set = run({installedPath("bin/lumeno-displays").string(), "set", "70%"},
                            {{"LUMENO_SYSFS_ROOT", sysfs.root().string()}});
    EXPECT_EQ(set.exitStatus, 0) << set.output;
    // The proof is the raw value that arrived in the fixture's brightness file, not what the tool
    // printed about it.
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "703");
}

TEST_F(InstallTest, TheInstalledLumenoTellsItsVersion)
{
    if (!LUMENO_HAS_DESKTOP_PROGRAM) {
        GTEST_SKIP() << "this build has no desktop program";
    }
    const Outcome version = run({installedPath("bin/lumeno").string(), "--version"});
    EXPECT_EQ(version.exitStatus, 0) << version.output;
    EXPECT_THAT(version.output, HasSubstr(lumeno::platform::build::version));
}

TEST_F(InstallTest, TheInstalledLumenoLoadsTheTrayUtilityFromBesideItself)
{
    if (!LUMENO_HAS_DESKTOP_PROGRAM) {
        GTEST_SKIP() << "this build has no desktop program";
    }
    // Without a graphical session the tray utility refuses to start, and only
    // it says so: the answer shows that the launcher found and ran it.
    const std::map<std::string, std::string> noSession = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
    // What it says goes to standard error.
    const auto withErrors = [](const fs::path& program) {
        // The shell takes the argument after the script as $0. The path is therefore never parsed
        // as shell text, and spaces in it do no harm. With exec the program takes the shell's
        // place, so the exit status is its own.
        return std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" 2>&1", program.string()};
    };
    const Outcome installed = run(withErrors(installedPath("bin/lumeno")), noSession);
    EXPECT_EQ(installed.exitStatus, 1) << installed.output;
    EXPECT_THAT(installed.output, HasSubstr("there is no graphical session")) << installed.output;

    // A launcher moved away from its library says what it could not load.
    const fs::path stray = prefix / "stray" / "bin" / "lumeno";
    // The copy sits in a bin folder again, but with no lib folder beside it. Being inside prefix,
    // it is removed together with the installation.
    fs::create_directories(stray.parent_path());
    // Without overwrite_existing, copy_file would throw if a copy were already there.
    fs::copy_file(installedPath("bin/lumeno"), stray, fs::copy_options::overwrite_existing);
    const Outcome moved = run(withErrors(stray), noSession);
    EXPECT_EQ(moved.exitStatus, 1) << moved.output;
    EXPECT_THAT(moved.output, HasSubstr("the desktop program cannot be loaded")) << moved.output;
    EXPECT_THAT(moved.output, HasSubstr("liblumeno-desktop.so")) << moved.output;
}

TEST_F(InstallTest, TheDesktopEntryAndMetainfoPassTheirValidators)
{
    const std::string id = lumeno::platform::build::bundleIdentifier;
    // Set by either validator. One of them is enough for the test to count as run; it is reported
    // as skipped only when neither could be used.
    bool checked = false;
    if (LUMENO_HAS_DESKTOP_PROGRAM && toolInstalled("desktop-file-validate")) {
        const Outcome entry =
            run({"desktop-file-validate", installedPath("share/applications/" + id + ".desktop").string()});
        EXPECT_EQ(entry.exitStatus, 0) << entry.output;
        checked = true;
    }
    if (toolInstalled("appstreamcli")) {
        // With --no-net the validator checks no links over the network, so the result does not
        // depend on a connection.
        const Outcome metainfo = run({"appstreamcli", "validate", "--no-net",
                                      installedPath("share/metainfo/" + id + ".metainfo.xml").string()});
        EXPECT_EQ(metainfo.exitStatus, 0) << metainfo.output;
        checked = true;
    }
    if (!checked) {
        GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
    }
}

} // namespace
