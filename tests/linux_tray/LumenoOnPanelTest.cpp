// The whole lumeno program on a private session bus, with the stand-in
// panel reading its status item: what a person sees in the panel, end to
// end. Displays come from a fixture sysfs tree; nothing of the machine's own
// session is touched.
#include "LumenoEnvironment.h"
#include "PanelHost.h"
#include "PrivateBus.h"
#include "StandInWatcher.h"
#include "SysfsFixture.h"
#include "WaitUntil.h"

#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

// Sanitizer builds start slowly.
constexpr auto launchDeadline = 30s;

// Each case gets buses, a home, a sysfs tree and a lumeno process of its own. The watcher and the
// panel share panelBus, while lumeno reaches the same session bus through its environment.
class LumenoOnPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sessionBus.running());
        ASSERT_TRUE(systemBus.running());
        ASSERT_TRUE(home.isValid());
        makeLaptop(sysfs);
        watcher = std::make_unique<StandInWatcher>(panelBus);

        lumeno.setProcessEnvironment(lumenoEnvironment(sessionBus, systemBus, home, sysfs));
        lumeno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lumeno.start(QStringLiteral(LUMENO_TEST_EXECUTABLE), QStringList());
        ASSERT_TRUE(lumeno.waitForStarted());

        // The panel needs the service name from the registration, so it can only be built after
        // this wait.
        ASSERT_TRUE(waitUntil([this] { return !watcher->registrations().isEmpty(); }, launchDeadline))
            << "lumeno never registered its status item";
        panel = std::make_unique<PanelHost>(panelBus, watcher->registrations().back().service);
    }

    // GoogleTest also runs this after a fatal failure in SetUp, when lumeno may never have
    // started, and after a case in which it has already quit; the state check covers both.
    void TearDown() override
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.terminate();
            waitUntil([this] { return lumeno.state() == QProcess::NotRunning; }, launchDeadline);
        }
    }

    // One top-level menu entry with its raw properties. A property left out stands for its
    // default, so an entry without "enabled" counts as enabled and one without "type" is no
    // separator.
    struct Entry {
        int id;
        QVariantMap properties;
        QString label() const { return properties.value(QStringLiteral("label")).toString(); }
        bool enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
        bool separator() const { return properties.value(QStringLiteral("type")).toString() == "separator"; }
    };

    // Asks the panel for the layout on each call, so a vector kept from earlier does not follow
    // later changes. Without a layout the result is empty, which lets a wait on the size simply
    // try again.
    std::vector<Entry> entries()
    {
        std::vector<Entry> result;
        if (const std::optional<platform::MenuLayoutNode> root = panel->layout()) {
            for (const platform::MenuLayoutNode& node : root->children) {
                result.push_back({node.id, node.properties});
            }
        }
        return result;
    }

    // Lumeno's own autostart entry, as its "Start at Login" toggle writes it.
    void addAutostartEntry()
    {
        // QFile::open creates no folders, so the path has to exist first. It lies under the
        // XDG_CONFIG_HOME that lumenoEnvironment() sets for the program.
        QDir().mkpath(home.filePath(QStringLiteral("config/autostart")));
        QFile entry(home.filePath(QStringLiteral("config/autostart/org.lumeno.Lumeno.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Lumeno\nExec=" LUMENO_TEST_EXECUTABLE "\n");
    }

    // Members are destroyed in reverse order: lumeno goes first, while the home, the sysfs tree
    // and the buses it uses still exist. panelBus is made from sessionBus and must stay below it.
    PrivateBus sessionBus{PrivateBus::Kind::session};
    PrivateBus systemBus{PrivateBus::Kind::system};
    QDBusConnection panelBus = sessionBus.connect(QStringLiteral("panel"));
    QTemporaryDir home;
    SysfsFixture sysfs;
    std::unique_ptr<StandInWatcher> watcher;
    std::unique_ptr<PanelHost> panel;
    QProcess lumeno;
};

TEST_F(LumenoOnPanel, ShowsTheTenEntriesAndQuitsFromTheMenu)
{
    // Once the first setup state is in, the status line has its title.
    ASSERT_TRUE(waitUntil([this] { return entries().size() == 10 && !entries()[1].label().isEmpty(); },
                          launchDeadline))
        << panel->describeMenu();
    // A snapshot from before the autostart entry exists. The fixed indices below rely on the ten
    // entries just waited for, with separators at 3, 6 and 8.
    std::vector<Entry> menu = entries();
    for (const std::size_t separator : {3u, 6u, 8u}) {
        EXPECT_TRUE(menu[separator].separator()) << separator;
    }
    EXPECT_FALSE(menu[0].enabled());
    EXPECT_FALSE(menu[1].enabled());
    EXPECT_EQ(menu[2].label(), QStringLiteral("Check Setup\u2026"));
    EXPECT_EQ(menu[4].label(), QStringLiteral("About Lumeno"));
    EXPECT_EQ(menu[7].label(), QStringLiteral("Check for Updates\u2026"));
    EXPECT_EQ(menu[9].label(), QStringLiteral("Quit Lumeno"));
    EXPECT_NE(panel->describeMenu().find("Quit Lumeno <Control+q>"), std::string::npos);

    // The check mark follows the autostart entry each time the menu opens.
    EXPECT_EQ(menu[5].properties.value(QStringLiteral("toggle-state")).toInt(), 0);
    // The order matters: the file is written and closed when the helper returns, then the menu is
    // announced as opening, and only then is the layout read again. The old snapshot would still
    // show 0.
    ASSERT_NO_FATAL_FAILURE(addAutostartEntry());
    ASSERT_TRUE(panel->aboutToShow().has_value());
    EXPECT_EQ(entries()[5].properties.value(QStringLiteral("toggle-state")).toInt(), 1);

    // The entry's id comes from the snapshot, and the click has to be answered before the program
    // exits.
    const QDBusMessage answer = panel->click(menu[9].id);
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([this] { return lumeno.state() == QProcess::NotRunning; }, launchDeadline));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(lumeno.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lumeno.exitCode(), 0);
}

TEST_F(LumenoOnPanel, RegistersAgainWhenThePanelRestarts)
{
    // Copied before the watcher that holds the registration is destroyed.
    const QString service = watcher->registrations().back().service;
    // The reset comes first because a plain assignment would build the new watcher while the old
    // one still existed, and the two would overlap on panelBus instead of leaving a gap as a
    // restart does.
    watcher.reset();
    watcher = std::make_unique<StandInWatcher>(panelBus);
    ASSERT_TRUE(waitUntil([this] { return !watcher->registrations().isEmpty(); }, launchDeadline));
    // The program kept running, so it is expected to register under the same service name as
    // before; a second host then reads the item through that name.
    EXPECT_EQ(watcher->registrations().back().service, service);
    PanelHost restarted(panelBus, service);
    EXPECT_EQ(restarted.itemString(QStringLiteral("Category")), QStringLiteral("Hardware"));
}

} // namespace
} // namespace lumeno::testing
