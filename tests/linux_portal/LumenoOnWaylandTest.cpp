// The whole lumeno program on a Wayland session of the test's own: an
// installed copy in a private home, a private session bus with a stand-in
// portal and panel, and a fixture backlight. The brightness keys arrive as
// the portal's shortcut activations.
#include "HeadlessSway.h"
#include "PanelHost.h"
#include "PrivateBus.h"
#include "StandInPortal.h"
#include "StandInWatcher.h"
#include "SysfsFixture.h"
#include "WaitUntil.h"
#include "WaylandSession.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lumeno::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sanitizer builds start slowly.
constexpr auto launchDeadline = 30s;

const QString up = QStringLiteral("brightness-up");
const QString down = QStringLiteral("brightness-down");
const QString ready = QStringLiteral("Ready to Sync Brightness");
const QString needsKeys = QStringLiteral("Keyboard Access Needed");

class LumenoOnWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.running());
        ASSERT_TRUE(home.isValid());
        laptop = makeLaptop(sysfs);
        ASSERT_NO_FATAL_FAILURE(install());
    }

    void TearDown() override
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.terminate();
            if (!waitUntil([this] { return lumeno.state() == QProcess::NotRunning; }, launchDeadline)) {
                lumeno.kill();
                lumeno.waitForFinished();
            }
        }
    }

    fs::path homePath() const { return home.path().toStdString(); }

    // Lumeno in ~/.local/bin, so that it counts as installed, with its
    // resources and display library where an installation has them.
    void install()
    {
        const fs::path local = homePath() / ".local";
        fs::create_directories(local / "bin");
        fs::create_directories(local / "share");
        fs::create_directories(local / "lib");
        std::error_code linked;
        fs::create_hard_link(LUMENO_EXECUTABLE, local / "bin" / "lumeno", linked);
        if (linked) {
            fs::copy_file(LUMENO_EXECUTABLE, local / "bin" / "lumeno");
        }
        fs::create_directory_symlink(LUMENO_TEST_STAGE_DATADIR, local / "share" / "lumeno");
        fs::create_directory_symlink(LUMENO_DISPLAYSERVICES_DIR, local / "lib" / "lumeno");
    }

    WaylandSession session() const { return {bus.address(), desktop, homePath(), sysfs.root()}; }

    void writeDefaults(bool approvedBefore)
    {
        const fs::path file = session().defaultsFile();
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[Defaults]\nhasSeenSetup=true\nportalShortcutsApproved="
                            << (approvedBefore ? "true" : "false") << "\n";
    }

    std::string defaults() const
    {
        std::ifstream file(session().defaultsFile());
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    void startLumeno()
    {
        QProcessEnvironment environment = session().environment();
        for (const auto& [name, value] : sessionExtras) {
            environment.insert(name, value);
        }
        lumeno.setProcessEnvironment(environment);
        lumeno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lumeno.start(QString::fromStdString((homePath() / ".local" / "bin" / "lumeno").string()), QStringList());
        const auto earlier = watcher.registrations().size();
        ASSERT_TRUE(lumeno.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return watcher.registrations().size() > earlier; }, launchDeadline))
            << "lumeno never registered its status item";
        panel = std::make_unique<PanelHost>(panelBus, watcher.registrations().back().service);
    }

    // The menu's status line: the setup state's title.
    QString status()
    {
        if (const std::optional<platform::MenuLayoutNode> root = panel->layout(); root && root->children.size() > 1) {
            return root->children[1].properties.value(QStringLiteral("label")).toString();
        }
        return {};
    }

    bool statusBecomes(const QString& title)
    {
        return waitUntil([&] { return status() == title; }, launchDeadline);
    }

    std::optional<int> backlight() const { return sysfs.readNumber(laptop.backlight / "brightness"); }

    bool backlightReaches(const std::function<bool(int)>& condition)
    {
        return waitUntil(
            [&] {
                const std::optional<int> value = backlight();
                return value && condition(*value);
            },
            launchDeadline);
    }

    bool step(const char* direction)
    {
        QProcess command;
        command.setProcessEnvironment(lumeno.processEnvironment());
        command.start(lumeno.program(), {QStringLiteral("step"), QString::fromLatin1(direction)});
        return waitUntil([&] { return command.state() == QProcess::NotRunning; }, launchDeadline) &&
               command.exitCode() == 0;
    }

    // The session Lumeno is told it runs in.
    QString desktop = QStringLiteral("GNOME");
    std::map<QString, QString> sessionExtras;

    PrivateBus bus;
    QDBusConnection panelBus = bus.connect(QStringLiteral("panel"));
    StandInWatcher watcher{panelBus};
    QTemporaryDir home;
    SysfsFixture sysfs;
    Laptop laptop;
    std::unique_ptr<StandInPortal> portal;
    std::unique_ptr<PanelHost> panel;
    QProcess lumeno;
};

TEST_F(LumenoOnWayland, ApprovedShortcutsStepTheDisplaysAndRepeatWhileHeld)
{
    writeDefaults(true);
    portal = std::make_unique<StandInPortal>(bus, QStringLiteral("portal"),
                                             StandInPortal::Behaviour{.repeatDelay = 150, .repeatInterval = 50});
    ASSERT_NO_FATAL_FAILURE(startLumeno());
    ASSERT_TRUE(statusBecomes(ready)) << status().toStdString();
    EXPECT_EQ(portal->count(QStringLiteral("BindShortcuts")), 1);

    // A tap: one step, no repeat.
    portal->activate(down);
    portal->deactivate(down);
    ASSERT_TRUE(backlightReaches([](int value) { return value < 400; }));
    const int afterTap = *backlight();
    EXPECT_GT(afterTap, 300) << "a tap stepped more than once";

    // Held: the desktop activates once, Lumeno repeats at the desktop's rate.
    portal->activate(up);
    EXPECT_TRUE(backlightReaches([&](int value) { return value >= afterTap + 3 * 60; }))
        << "a held shortcut did not repeat";
    portal->deactivate(up);
    const int atRelease = *backlight();
    // Had the repeat gone on, these would be lost in its climb to the top.
    ASSERT_TRUE(step("down"));
    ASSERT_TRUE(step("down"));
    EXPECT_TRUE(backlightReaches([&](int value) { return value < atRelease; }))
        << "the repeat went on after the release";

    // The person removes the shortcuts in the desktop's settings: the keys
    // are no longer Lumeno's, and the menu says so.
    portal->changeShortcuts({});
    EXPECT_TRUE(statusBecomes(needsKeys)) << status().toStdString();
}

TEST_F(LumenoOnWayland, TheSetupStateFollowsWhatThePortalReallyBound)
{
    using Dialog = StandInPortal::Dialog;
    const struct {
        const char* name;
        std::optional<Dialog> dialog; // absent: no portal at all
        QString status;
        const char* remembered;
    } cases[] = {
        {"declined", Dialog::decline, needsKeys, "portalShortcutsApproved=false"},
        {"success that binds nothing", Dialog::bindNothing, needsKeys, "portalShortcutsApproved=false"},
        {"no portal", std::nullopt, needsKeys, "portalShortcutsApproved=true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        portal.reset();
        writeDefaults(true);
        if (c.dialog) {
            portal = std::make_unique<StandInPortal>(bus, QStringLiteral("portal-%1").arg(QLatin1String(c.name)),
                                                     StandInPortal::Behaviour{.dialog = *c.dialog});
        }
        ASSERT_NO_FATAL_FAILURE(startLumeno());
        ASSERT_TRUE(statusBecomes(c.status)) << status().toStdString();
        if (portal) {
            ASSERT_TRUE(waitUntil([&] { return defaults().find(c.remembered) != std::string::npos; }))
                << defaults();
            portal->activate(up);
        }
        ASSERT_TRUE(step("down")) << "lumeno step still works";
        ASSERT_TRUE(backlightReaches([](int value) { return value < 400; }));
        EXPECT_NE(defaults().find(c.remembered), std::string::npos) << defaults();
        sysfs.write(laptop.backlight / "brightness", "400");
    }
}

} // namespace
} // namespace lumeno::testing

namespace lumeno::testing {
namespace {

// sway has no global-shortcuts portal: the person binds the keys to `lumeno
// step` in sway's own configuration, and sway runs it on each press.
TEST_F(LumenoOnWayland, OnSwayTheFirstStepFromItsBindingsMakesTheKeysCountAsReadyUntilTheSessionChanges)
{
    // sway splits a command at commas, so the bus's address goes without
    // its guid.
    const std::string busAddress = bus.address().substr(0, bus.address().find(','));
    const std::string stepCommand =
        "exec env DBUS_SESSION_BUS_ADDRESS=" + busAddress + " " + std::string(LUMENO_EXECUTABLE) + " step ";
    HeadlessSway sway("bindsym XF86MonBrightnessUp " + stepCommand + "up\n" + "bindsym XF86MonBrightnessDown " +
                      stepCommand + "down\n");
    ASSERT_TRUE(sway.running()) << sway.log("sway");
    writeDefaults(false);
    desktop = QStringLiteral("sway");
    sessionExtras = {{QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(sway.waylandDisplay())},
                     {QStringLiteral("SWAYSOCK"), QString::fromStdString(sway.ipcSocket())}};
    ASSERT_NO_FATAL_FAILURE(startLumeno());
    ASSERT_TRUE(statusBecomes(needsKeys)) << status().toStdString();
    const int before = *backlight();

    ASSERT_EQ(sway.run({"/usr/bin/wtype", "-k", "XF86MonBrightnessUp"}, "wtype"), 0) << sway.log("wtype");
    ASSERT_TRUE(backlightReaches([&](int value) { return value > before; })) << sway.log("sway");
    EXPECT_TRUE(statusBecomes(ready)) << status().toStdString();
    EXPECT_NE(defaults().find("stepBindingSession=wayland:sway"), std::string::npos) << defaults();

    // The next login on sway: ready at once, before any key is pressed.
    TearDown();
    ASSERT_NO_FATAL_FAILURE(startLumeno());
    EXPECT_TRUE(statusBecomes(ready)) << status().toStdString();

    // Another kind of session: its bindings are unknown, so nothing counts.
    TearDown();
    desktop = QStringLiteral("GNOME");
    sessionExtras.clear();
    ASSERT_NO_FATAL_FAILURE(startLumeno());
    EXPECT_TRUE(statusBecomes(needsKeys)) << status().toStdString();
    EXPECT_EQ(defaults().find("stepBindingSession"), std::string::npos) << defaults();
}

} // namespace
} // namespace lumeno::testing
