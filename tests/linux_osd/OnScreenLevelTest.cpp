// The level on screen on real notification servers (xfce4-notifyd and dunst
// under an X server of the test's own) and on stand-ins where nothing real
// runs here: KDE Plasma's on-screen display lives inside plasmashell, which
// needs a whole Plasma session, and GNOME Shell's notification server needs
// GNOME Shell. Both stand-ins answer as the real ones do on the names and
// paths those programs use.
#include "platform/Localization.h"
#include "platform/linux/osd/OnScreenLevel.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include "ChildProcess.h"
#include "PrivateBus.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;
using platform::KeyFileUserDefaults;
using platform::Logger;
using platform::LogRecord;
using platform::LogSink;
using platform::OnScreenLevel;

const QString notifications = QStringLiteral("org.freedesktop.Notifications");

class RecordingLog final : public LogSink {
public:
    void write(const LogRecord& record) override { lines.emplace_back(record.message); }
    bool mentions(const std::string& part) const
    {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

class EnglishTexts final : public platform::Localization {
public:
    std::string localized(std::string_view english) const override { return std::string(english); }
};

// A stand-in's object at its path, under the well-known name of the program
// it stands in for, for as long as this lives.
class ServedObject {
public:
    ServedObject(QDBusConnection connection, QString service, QString path, QObject* object)
        : bus(std::move(connection)), service(std::move(service)), path(std::move(path))
    {
        bus.registerObject(this->path, object, QDBusConnection::ExportAllSlots);
        bus.registerService(this->service);
    }
    ~ServedObject()
    {
        bus.unregisterService(service);
        bus.unregisterObject(path);
    }
    ServedObject(const ServedObject&) = delete;
    ServedObject& operator=(const ServedObject&) = delete;

private:
    QDBusConnection bus;
    QString service;
    QString path;
};

// Plasma's on-screen display as plasmashell serves it.
class PlasmaOsdStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.osdService")

public:
    explicit PlasmaOsdStandIn(QDBusConnection connection)
        : served(std::move(connection), QStringLiteral("org.kde.plasmashell"), QStringLiteral("/org/kde/osdService"),
                 this)
    {
    }

    std::vector<int> brightness;

public slots:
    void brightnessChanged(int percent) { brightness.push_back(percent); }

private:
    ServedObject served;
};

// A notification server that answers like GNOME Shell's and counts what it
// is asked to show.
class GnomeNotificationsStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit GnomeNotificationsStandIn(QDBusConnection connection)
        : served(std::move(connection), notifications, QStringLiteral("/org/freedesktop/Notifications"), this)
    {
    }

    int notifyCalls = 0;
    int informationCalls = 0;

public slots:
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        ++informationCalls;
        vendor = QStringLiteral("GNOME");
        version = QStringLiteral("43.9");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("gnome-shell");
    }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&, const QStringList&,
                const QVariantMap&, int)
    {
        return ++notifyCalls;
    }

private:
    ServedObject served;
};

// The notification server's closing signals.
class ClosedBubbles final : public QObject {
    Q_OBJECT

public:
    explicit ClosedBubbles(QDBusConnection connection) : bus(std::move(connection))
    {
        bus.connect(QString(), QStringLiteral("/org/freedesktop/Notifications"), notifications,
                    QStringLiteral("NotificationClosed"), this, SLOT(closed(uint, uint)));
    }

    // The desktop notifications protocol's reasons: 1 expired, 3 closed by CloseNotification.
    std::map<uint, uint> reasons;

public slots:
    void closed(uint id, uint reason) { reasons[id] = reason; }

private:
    QDBusConnection bus;
};

// Top-level windows an X server shows now, wider than `minimumWidth`.
int viewableWindows(const std::string& display, int minimumWidth)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return -1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    int count = 0;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int index = 0; index < xcb_query_tree_children_length(tree); ++index) {
            auto* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[index]), nullptr);
            auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[index]), nullptr);
            if (attributes != nullptr && geometry != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                geometry->width > minimumWidth) {
                ++count;
            }
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return count;
}

// A private session bus and X server, Lumeno's on-screen level on them, and
// a person's preferences in a folder of the test's own.
class OnScreenLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.running());
        ASSERT_TRUE(bus.running());
        ASSERT_TRUE(home.isValid());
        observer = bus.connect(QStringLiteral("observer"));
        lumenoBus = bus.connect(QStringLiteral("lumeno"));
        // On Lumeno's connection: dunst tells only the notification's sender.
        closedBubbles = std::make_unique<ClosedBubbles>(lumenoBus);
        level = std::make_unique<OnScreenLevel>(lumenoBus, preferences, texts,
                                                OnScreenLevel::Names{QStringLiteral("Lumeno"),
                                                                     QStringLiteral("org.lumeno.Lumeno")},
                                                Logger(log, "org.lumeno.Lumeno", "osd"));
    }

    void TearDown() override
    {
        level.reset();
        server.reset();
    }

    // Starts a real notification server on this bus and display.
    void startServer(const std::vector<std::string>& command)
    {
        const std::string root = home.path().toStdString();
        server = std::make_unique<ChildProcess>(command, std::map<std::string, std::string>{
                                                             {"DISPLAY", display.displayName()},
                                                             {bus.environmentName(), bus.address()},
                                                             {"HOME", root},
                                                             {"XDG_CONFIG_HOME", root + "/config"},
                                                             {"XDG_DATA_HOME", root + "/data"},
                                                             {"XDG_RUNTIME_DIR", root},
                                                         });
        ASSERT_TRUE(waitUntil([this] { return observer.interface()->isServiceRegistered(notifications).value(); }))
            << command.front() << " never took " << notifications.toStdString();
    }

    XvfbServer display;
    PrivateBus bus;
    QTemporaryDir home;
    QDBusConnection observer{QString()};
    QDBusConnection lumenoBus{QString()};
    std::unique_ptr<ClosedBubbles> closedBubbles;
    RecordingLog log;
    EnglishTexts texts;
    KeyFileUserDefaults preferences{std::filesystem::path(home.path().toStdString()) / "defaults.conf",
                                    Logger(log, "org.lumeno.Lumeno", "defaults")};
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<OnScreenLevel> level;
};

const std::vector<std::string> xfce4Notifyd{"/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd"};
const std::vector<std::string> dunst{"/usr/bin/dunst"};

// The bubble: wider than the notification servers' helper windows.
constexpr int bubbleWidth = 100;

TEST_F(OnScreenLevelTest, XfceDrawsOneBubbleThatTheNextPressReplacesAndTheHideTakesDown)
{
    ASSERT_NO_FATAL_FAILURE(startServer(xfce4Notifyd));

    level->showLevel(0.5f, "50%");
    ASSERT_TRUE(waitUntil([&] { return level->bubble() != 0; }));
    const std::uint32_t bubble = level->bubble();
    ASSERT_TRUE(waitUntil([&] { return viewableWindows(display.displayName(), bubbleWidth) == 1; }));
    EXPECT_TRUE(log.mentions("bubble of Xfce Notify Daemon"));

    level->showLevel(0.5625f, "56%");
    level->showLevel(0.625f, "62%");
    level->showLevel(0.6875f, "69%");
    // Replaced in place: never a second bubble, nothing closed, and the
    // server keeps its number for it.
    EXPECT_FALSE(waitUntil(
        [&] {
            return viewableWindows(display.displayName(), bubbleWidth) > 1 || !closedBubbles->reasons.empty() ||
                   level->bubble() != bubble;
        },
        500ms));

    level->hideLevel();
    ASSERT_TRUE(waitUntil([&] { return closedBubbles->reasons.count(bubble) == 1; }));
    EXPECT_EQ(closedBubbles->reasons[bubble], 3u);
    EXPECT_TRUE(waitUntil([&] { return viewableWindows(display.displayName(), bubbleWidth) == 0; }));
}

// Should Lumeno be ended with a bubble up, the server takes it down by itself
// after the same 1.5 s.
TEST_F(OnScreenLevelTest, ABubbleLumenoCannotCloseExpiresAfterOneAndAHalfSeconds)
{
    ASSERT_NO_FATAL_FAILURE(startServer(xfce4Notifyd));
    QElapsedTimer shown;
    shown.start();
    level->showLevel(0.25f, "25%");
    ASSERT_TRUE(waitUntil([&] { return level->bubble() != 0; }));
    const std::uint32_t bubble = level->bubble();
    level.reset();

    ASSERT_TRUE(waitUntil([&] { return closedBubbles->reasons.count(bubble) == 1; }));
    EXPECT_GE(shown.elapsed(), 1450);
    // Not the server's own default of several seconds.
    EXPECT_LT(shown.elapsed(), 4000);
    EXPECT_EQ(closedBubbles->reasons[bubble], 1u);
}

TEST_F(OnScreenLevelTest, DunstReplacesItsBubbleAndClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(startServer(dunst));

    level->showLevel(0.5f, "50%");
    ASSERT_TRUE(waitUntil([&] { return level->bubble() != 0; }));
    const std::uint32_t bubble = level->bubble();
    EXPECT_TRUE(log.mentions("bubble of dunst"));
    level->showLevel(0.4375f, "44%");
    level->showLevel(0.375f, "38%");
    EXPECT_FALSE(waitUntil([&] { return !closedBubbles->reasons.empty() || level->bubble() != bubble; }, 500ms));

    level->hideLevel();
    ASSERT_TRUE(waitUntil([&] { return closedBubbles->reasons.count(bubble) == 1; }));
    EXPECT_EQ(closedBubbles->reasons[bubble], 3u);
}

// A step that fails right after a good one hides the level before the
// server has even answered for the bubble.
TEST_F(OnScreenLevelTest, AHideBeforeTheServerAnswersStillTakesTheBubbleDown)
{
    ASSERT_NO_FATAL_FAILURE(startServer(xfce4Notifyd));
    // The first step finds the server.
    level->showLevel(0.5f, "50%");
    ASSERT_TRUE(waitUntil([&] { return level->bubble() != 0; }));
    level->hideLevel();
    ASSERT_TRUE(waitUntil([&] { return closedBubbles->reasons.size() == 1; }));

    level->showLevel(0.5625f, "56%");
    // The bubble goes out at the end of this turn; the server has not
    // answered yet when the hide comes.
    QCoreApplication::processEvents();
    level->hideLevel();

    // Closed by Lumeno (3), not expired (1).
    ASSERT_TRUE(waitUntil([&] { return closedBubbles->reasons.size() == 2; }));
    for (const auto& [bubble, reason] : closedBubbles->reasons) {
        EXPECT_EQ(reason, 3u) << bubble;
    }
    EXPECT_EQ(level->bubble(), 0u);
    EXPECT_TRUE(waitUntil([&] { return viewableWindows(display.displayName(), bubbleWidth) == 0; }));
}

TEST_F(OnScreenLevelTest, PlasmasOnScreenDisplayComesFirstAndGetsWholePercent)
{
    ASSERT_NO_FATAL_FAILURE(startServer(dunst));
    PlasmaOsdStandIn plasma(bus.connect(QStringLiteral("plasmashell")));

    // Ties to even, as the title beside the icon writes them.
    for (const float value : {0.125f, 0.375f, 1.0f}) {
        const std::size_t before = plasma.brightness.size();
        level->showLevel(value, "");
        ASSERT_TRUE(waitUntil([&] { return plasma.brightness.size() > before; }));
    }
    EXPECT_EQ(plasma.brightness, (std::vector<int>{12, 38, 100}));
    EXPECT_EQ(level->bubble(), 0u);
    EXPECT_TRUE(log.mentions("KDE Plasma's on-screen display"));
}

TEST_F(OnScreenLevelTest, AServerThatDrawsNoLevelIsLeftAlone)
{
    GnomeNotificationsStandIn gnome(bus.connect(QStringLiteral("gnome-shell")));

    level->showLevel(0.5f, "50%");
    ASSERT_TRUE(waitUntil([&] { return log.mentions("gnome-shell draws no level"); }));
    level->showLevel(0.5625f, "56%");
    level->hideLevel();
    // A question on Lumeno's own connection arrives after anything it sent
    // before.
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        notifications, QStringLiteral("/org/freedesktop/Notifications"), notifications,
        QStringLiteral("GetServerInformation"));
    QDBusPendingCall answered = lumenoBus.asyncCall(ask);
    ASSERT_TRUE(waitUntil([&] { return answered.isFinished(); }));
    EXPECT_EQ(gnome.informationCalls, 2);
    EXPECT_EQ(gnome.notifyCalls, 0);
}

TEST_F(OnScreenLevelTest, ThePreferenceTurnsItOff)
{
    PlasmaOsdStandIn plasma(bus.connect(QStringLiteral("plasmashell")));
    level->showLevel(0.5f, "50%");
    ASSERT_TRUE(waitUntil([&] { return plasma.brightness.size() == 1; }));

    preferences.setBool(std::string(OnScreenLevel::preferenceKey), false);
    level->showLevel(0.25f, "25%");
    // Whatever that step would send goes out at the end of this turn.
    QCoreApplication::processEvents();
    preferences.setBool(std::string(OnScreenLevel::preferenceKey), true);
    level->showLevel(0.75f, "75%");

    // Calls on one connection arrive in order: had the second been sent, it
    // would be here before the third.
    ASSERT_TRUE(waitUntil([&] { return plasma.brightness.size() == 2; }));
    EXPECT_EQ(plasma.brightness, (std::vector<int>{50, 75}));
}

} // namespace
} // namespace lumeno::testing

#include "OnScreenLevelTest.moc"
