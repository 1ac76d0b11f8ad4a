// Opening addresses, settings and files through the real DesktopWorkspace:
// the desktop portal and the file manager are stand-ins on a private
// session bus, Qt's own opening is recorded, and the settings applications
// are fixture desktop files that start a small script.
#include "platform/linux/session/DesktopWorkspace.h"

#include "PrivateBus.h"
#include "StandIns.h"
#include "WaitUntil.h"

#include <QDesktopServices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <memory>

namespace {

namespace fs = std::filesystem;
using lumeno::platform::DesktopWorkspace;
using lumeno::platform::SettingsApplicationFinder;
using lumeno::testing::DesktopServicesRecorder;
using lumeno::testing::FakeFileManager;
using lumeno::testing::FakeOpenUriPortal;
using lumeno::testing::PrivateBus;
using lumeno::testing::RecordingLog;
using lumeno::testing::waitUntil;

// The macOS address of the accessibility settings. The tests expect the workspace to translate it
// into this desktop's keyboard settings, or into the setup help where there are none.
const std::string accessibilityPane = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
const QUrl setupHelp(QStringLiteral("https://lumeno.example/#setup"));

class WorkspaceOpeningTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running() && folder.isValid()); }

    void start(std::vector<std::string> currentDesktops = {"XFCE"})
    {
        // The system bus is left unconnected because nothing here depends on logind. The workspace
        // may log that, so the tests look for particular words in the log and not for its total
        // size.
        DesktopWorkspace::Setup setup{QDBusConnection(QStringLiteral("no-system-bus")),
                                      bus.connect(QStringLiteral("lumeno")),
                                      SettingsApplicationFinder(lumeno::platform::XdgDirectories{root() / "data", {}, {}, {}}, std::move(currentDesktops)),
                                      setupHelp,
                                      QString(),
                                      1};
        workspace = std::make_unique<DesktopWorkspace>(std::move(setup), log.logger());
    }
    fs::path root() const { return folder.path().toStdString(); }
    // A settings application whose program writes its arguments to `marker`.
    fs::path install(const std::string& desktopId, const std::string& onlyShowIn, const std::string& marker)
    {
        const fs::path program = root() / (desktopId + ".sh");
        // Written aside and renamed, so that the marker exists only once it
        // holds the arguments: the test waits for it to appear.
        const std::string target = (root() / marker).string();
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before it can be run. For the marker "xfce" it writes "xfce.part" and then moves
        // that to "xfce".
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" > '" << target << ".part' && mv '" << target << ".part' '"
                               << target << "'\n";
        // Files are created without the execute permission, and the program could not be started
        // without it.
        fs::permissions(program, fs::perms::owner_all);
        fs::create_directories(root() / "data/applications");
        const fs::path file = root() / "data/applications" / desktopId;
        // "GNOME;Unity" becomes the line "OnlyShowIn=GNOME;Unity;", while an empty string leaves
        // the key out, which means no limit to certain desktops. The program's path is quoted
        // because a temporary folder may have spaces in its name.
        std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=Settings\nExec=\"" << program.string()
                            << "\" keyboard %U\n"
                            << (onlyShowIn.empty() ? "" : "OnlyShowIn=" + onlyShowIn + ";\n");
        // The desktop file, not the script: this is the location that urlForApplication is
        // expected to give.
        return file;
    }
    std::string read(const std::string& marker) const
    {
        // A marker that does not exist reads as an empty string, so tests wait for the file before
        // comparing.
        std::ifstream in(root() / marker);
        std::string line;
        std::getline(in, line);
        return line;
    }

    PrivateBus bus{PrivateBus::Kind::session};
    QTemporaryDir folder;
    RecordingLog log;
    // Declared before the workspace and so destroyed after it: the handlers stay in place for as
    // long as the workspace can open something.
    DesktopServicesRecorder desktopServices;
    std::unique_ptr<DesktopWorkspace> workspace;
};

TEST_F(WorkspaceOpeningTest, AddressesGoThroughThePortalWhenThereIsOne)
{
    FakeOpenUriPortal portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(portal.ready());
    start();
    EXPECT_TRUE(workspace->openURL("https://lumeno.example/releases?v=1 2"));
    ASSERT_TRUE(waitUntil([&] { return !portal.opened.isEmpty(); }));
    // The space in the query arrives as %20 while the rest is unchanged, so the portal is handed a
    // properly encoded address.
    EXPECT_EQ(portal.opened, QStringList{QStringLiteral("https://lumeno.example/releases?v=1%202")});
    EXPECT_TRUE(desktopServices.opened.isEmpty());
}

TEST_F(WorkspaceOpeningTest, WithoutAPortalQtOpensTheAddress)
{
    start();
    EXPECT_TRUE(workspace->openURL("https://lumeno.example/a"));
    // The first address has to wait for the bus to report that nobody owns the portal's name
    // before Qt gets its turn.
    ASSERT_TRUE(waitUntil([&] { return desktopServices.opened.size() == 1; }));
    // Once the portal is known to be missing, the answer is Qt's own, at once.
    EXPECT_TRUE(workspace->openURL("file:///tmp/b"));
    // Compared without waiting, because the workspace now knows there is no portal and must call
    // Qt directly.
    EXPECT_EQ(desktopServices.opened.size(), 2);
    // With Qt asked directly its refusal can be returned, and the unchanged list below shows that
    // the handler was not called for it.
    EXPECT_FALSE(workspace->openURL("no handler for this"));
    EXPECT_EQ(desktopServices.opened,
              (QList<QUrl>{QUrl(QStringLiteral("https://lumeno.example/a")), QUrl(QStringLiteral("file:///tmp/b"))}));
}

TEST_F(WorkspaceOpeningTest, APortalThatFailsHandsTheAddressToQt)
{
    FakeOpenUriPortal portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(portal.ready());
    // The call itself gets a D-Bus error, so there is no request and no Response. The test after
    // this one covers requests that are accepted and then end badly.
    portal.failing = true;
    start();
    EXPECT_TRUE(workspace->openURL("https://lumeno.example/c"));
    ASSERT_TRUE(waitUntil([&] { return !desktopServices.opened.isEmpty(); }));
    EXPECT_EQ(desktopServices.opened, QList<QUrl>{QUrl(QStringLiteral("https://lumeno.example/c"))});
    EXPECT_TRUE(log.mentions("The desktop portal did not open"));
}

TEST_F(WorkspaceOpeningTest, APortalRequestThatEndsWithoutOpeningHandsTheAddressToQt)
{
    FakeOpenUriPortal portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(portal.ready());
    start();
    // The portal accepts all three calls and returns a handle, so the Response code alone decides
    // whether Qt must step in.
    const struct {
        uint response;
        const char* address;
        bool byQt;
    } cases[] = {
        {0, "https://lumeno.example/opened", false},
        {1, "https://lumeno.example/cancelled", true},
        {2, "https://lumeno.example/failed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        portal.response = c.response;
        // One workspace serves all the cases, so both records are emptied to make the counts below
        // belong to a single case.
        desktopServices.opened.clear();
        log.lines.clear();
        EXPECT_TRUE(workspace->openURL(c.address));
        // A portal that opened gets no second opening: a fallback would
        // follow its Response within a few milliseconds.
        const auto deadline = std::chrono::milliseconds(c.byQt ? 5000 : 300);
        // waitUntil gives false when the deadline passes. That is the expected result for response
        // 0, which therefore always takes its full 300 ms, while the other two end as soon as Qt
        // is called.
        EXPECT_EQ(waitUntil([&] { return !desktopServices.opened.isEmpty(); }, deadline), c.byQt);
        EXPECT_EQ(desktopServices.opened.size(), c.byQt ? 1 : 0);
        const auto saidSo = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.find("The desktop portal did not open") != std::string::npos;
        });
        // A fallback is logged exactly once, and a successful opening leaves no such line.
        EXPECT_EQ(saidSo, c.byQt ? 1 : 0);
    }
}

TEST_F(WorkspaceOpeningTest, TheAccessibilityPaneOpensThisDesktopsKeyboardSettings)
{
    // Two candidates are installed, so the choice must come from OnlyShowIn and not from there
    // being just one.
    install("gnome-keyboard-panel.desktop", "GNOME;Unity", "gnome");
    install("xfce-keyboard-settings.desktop", "XFCE", "xfce");
    start({"XFCE"});
    EXPECT_TRUE(workspace->openURL(accessibilityPane));
    ASSERT_TRUE(waitUntil([&] { return fs::exists(root() / "xfce"); }));
    EXPECT_EQ(read("xfce"), "keyboard"); // the field code %U stands for no files
    // Checked after the right program has finished, by which time a wrongly started one would have
    // been launched too.
    EXPECT_FALSE(fs::exists(root() / "gnome"));
}

TEST_F(WorkspaceOpeningTest, WithoutASettingsApplicationTheSetupHelpOpensInTheBrowser)
{
    install("gnome-keyboard-panel.desktop", "GNOME;Unity", "gnome"); // not for this desktop
    // KDE is not in "GNOME;Unity", so the installed panel does not count and the help address is
    // what remains.
    start({"KDE"});
    EXPECT_TRUE(workspace->openURL(accessibilityPane));
    ASSERT_TRUE(waitUntil([&] { return !desktopServices.opened.isEmpty(); }));
    EXPECT_EQ(desktopServices.opened, QList<QUrl>{setupHelp});
    EXPECT_FALSE(fs::exists(root() / "gnome"));
}

TEST_F(WorkspaceOpeningTest, TheSettingsApplicationIdentifierNamesThisDesktopsSettingsApplication)
{
    const fs::path settings = install("matecc.desktop", "MATE", "mate");
    start({"MATE"});
    const std::optional<std::string> location = workspace->urlForApplication("com.apple.systempreferences");
    // An empty optional compares unequal to the path, and the fatal assertion then ends the test
    // before `location` is dereferenced below.
    ASSERT_EQ(location, settings.string());
    workspace->openApplication(*location);
    // Starting by location runs the script from the desktop file, which shows that the path
    // returned above is one openApplication accepts.
    EXPECT_TRUE(waitUntil([&] { return fs::exists(root() / "mate"); }));

    EXPECT_EQ(workspace->urlForApplication("org.example.Missing"), std::nullopt);
    // An identifier with path parts must not be followed as a path, even though it ends in the
    // name of an installed application.
    EXPECT_EQ(workspace->urlForApplication("../../applications/matecc"), std::nullopt);
}

TEST_F(WorkspaceOpeningTest, RevealingAFileAsksTheFileManagerWithItsUri)
{
    FakeFileManager fileManager(bus.connect(QStringLiteral("file-manager")));
    ASSERT_TRUE(fileManager.ready());
    start();
    workspace->revealInFileManager("/opt/Lumeno Tools/bin/lumeno#1");
    ASSERT_TRUE(waitUntil([&] { return !fileManager.shown.isEmpty(); }));
    // Both the space and the "#" have to be escaped (%20 and %23): a bare "#" would start a
    // fragment and cut the file name short.
    EXPECT_EQ(fileManager.shown, QStringList{QStringLiteral("file:///opt/Lumeno%20Tools/bin/lumeno%231")});
    EXPECT_TRUE(desktopServices.opened.isEmpty());
}

TEST_F(WorkspaceOpeningTest, WithoutAFileManagerTheFileFolderIsOpened)
{
    start();
    workspace->revealInFileManager("/opt/Lumeno/bin/lumeno");
    ASSERT_TRUE(waitUntil([&] { return !desktopServices.opened.isEmpty(); }));
    // Qt gets the containing folder, not the file: opening "lumeno" itself would ask for the
    // program to be opened, not shown.
    EXPECT_EQ(desktopServices.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/opt/Lumeno/bin"))});
    EXPECT_TRUE(log.mentions("No file manager showed"));
}

// Where nothing on the desktop takes what Lumeno opens (no portal, no
// handler in Qt, no file manager, no settings application), the workspace
// says what it could not open, so that the person can be told.
TEST_F(WorkspaceOpeningTest, WhatNothingOpensIsReportedWithItsAddress)
{
    // Takes the recorder's handlers away again; with them in place Qt would report both schemes as
    // opened and nothing would be left to report.
    for (const char* scheme : {"https", "file"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // No settings application is installed in this test, so the settings case has to go on to the
    // setup help.
    start({"KDE"});
    std::vector<QUrl> reported;
    workspace->onNothingOpens = [&reported](const QUrl& address) { reported.push_back(address); };
    struct Case {
        const char* what;
        // A function and not an address, because the last case goes through revealInFileManager
        // instead of openURL.
        std::function<void()> open;
        QUrl expected;
    };
    // The expected address is the last one tried, which can differ from the one asked for: the
    // settings case reports the setup help, and the reveal of "/opt/Lumeno/bin/lumeno" reports the
    // folder "/opt/Lumeno/bin".
    const Case cases[] = {
        {"an address", [&] { workspace->openURL("https://lumeno.example/licence"); },
         QUrl(QStringLiteral("https://lumeno.example/licence"))},
        {"a file", [&] { workspace->openURL("file:///opt/Lumeno/share/Licenses.txt"); },
         QUrl::fromLocalFile(QStringLiteral("/opt/Lumeno/share/Licenses.txt"))},
        {"a settings panel on a desktop without one", [&] { workspace->openURL(accessibilityPane); }, setupHelp},
        {"a file to show without a file manager", [&] { workspace->revealInFileManager("/opt/Lumeno/bin/lumeno"); },
         QUrl::fromLocalFile(QStringLiteral("/opt/Lumeno/bin"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        c.open();
        ASSERT_TRUE(waitUntil([&reported] { return !reported.empty(); }));
        // Comparing the whole vector also catches a failure reported twice, for instance once for
        // the portal and once for Qt.
        EXPECT_EQ(reported, std::vector<QUrl>{c.expected});
    }
}

} // namespace
