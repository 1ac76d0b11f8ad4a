// The lumeno executable under load and at its end: steps from the keys and
// from `lumeno step` on a fixture laptop whose backlight only logind may
// write, as on most desktops. The stand-in logind (nothing real runs on a
// private system bus) can take its time over each write, as a slow panel
// driver does; the brightness keys come through the test's own X server.
#include "PanelHost.h"
#include "PrivateBus.h"
#include "PrivateSystemBus.h"
#include "StandInWatcher.h"
#include "SysfsFixture.h"
#include "TestXClient.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* identifier = "org.lumeno.Lumeno";
constexpr auto launchDeadline = 30s; // sanitizer builds start slowly
constexpr auto slowWrite = 200ms;

struct Finished {
    int status = -1;
    std::string errors;
};

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class LumenoStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(session.running());
        ASSERT_TRUE(system.running());
        ASSERT_TRUE(home.isValid());
        laptop = makeLaptop(sysfs);
    }

    void TearDown() override
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.kill();
            lumeno.waitForFinished();
        }
    }

    // Only logind may write the backlight from now on.
    void makeBacklightReadOnly()
    {
        fs::permissions(laptop.backlight / "brightness",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(session.address()));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(system.busAddress()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.displayName()));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("LUMENO_SYSFS_ROOT"), QString::fromStdString(sysfs.root().string()));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        return environment;
    }

    // As the person at the screen: root's power to write any file is given
    // up, so a read-only backlight refuses the write as it would for them.
    static void asUser(QProcess& process)
    {
        process.setChildProcessModifier([] {
            if (::geteuid() == 0) {
                for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
                    ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
                }
            }
        });
    }

    // Lumeno running and taking steps; its log goes to the test's standard
    // error unless the test reads it.
    bool startLumeno(QProcess::ProcessChannelMode log = QProcess::ForwardedErrorChannel)
    {
        lumeno.setProcessEnvironment(environment());
        lumeno.setProcessChannelMode(log);
        asUser(lumeno);
        lumeno.start(QStringLiteral(LUMENO_EXECUTABLE), {});
        return waitUntil(
            [&] {
                const std::optional<Finished> first = step("up");
                return first && first->status == 0;
            },
            launchDeadline);
    }

    std::optional<Finished> step(const char* direction)
    {
        QProcess command;
        command.setProcessEnvironment(environment());
        asUser(command);
        command.start(QStringLiteral(LUMENO_EXECUTABLE), {QStringLiteral("step"), QString::fromLatin1(direction)});
        if (!waitUntil([&] { return command.state() == QProcess::NotRunning; }, launchDeadline)) {
            command.kill();
            command.waitForFinished();
            return std::nullopt;
        }
        return Finished{command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1,
                        command.readAllStandardError().toStdString()};
    }

    // The bus lets one connection wait for at most 128 answers at a time.
    static constexpr int callsPerConnection = 100;

    // `count` step requests sent without waiting for the answers, as a key
    // binding that fires faster than Lumeno writes, over as many connections
    // as the bus's limit on unanswered calls asks for.
    std::vector<QDBusPendingCall> flood(int count, const QString& direction)
    {
        std::vector<QDBusPendingCall> calls;
        calls.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (i % callsPerConnection == 0) {
                connections.push_back(session.connect(QStringLiteral("flood-%1").arg(connections.size())));
            }
            QDBusMessage call = QDBusMessage::createMethodCall(
                QString::fromLatin1(identifier), QStringLiteral("/org/lumeno/Lumeno"),
                QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
            call << QStringLiteral("step") << QVariantList{QVariant::fromValue(QDBusVariant(direction))}
                 << QVariantMap{};
            calls.push_back(connections.back().asyncCall(call, static_cast<int>(std::chrono::milliseconds(120s).count())));
        }
        return calls;
    }

    static bool allAnswered(const std::vector<QDBusPendingCall>& calls)
    {
        return std::all_of(calls.begin(), calls.end(), [](const QDBusPendingCall& call) { return call.isFinished(); });
    }

    bool endedCleanly(std::chrono::milliseconds deadline)
    {
        return waitUntil([&] { return lumeno.state() == QProcess::NotRunning; }, deadline) &&
               lumeno.exitStatus() == QProcess::NormalExit && lumeno.exitCode() == 0;
    }

    std::optional<int> backlight() const { return sysfs.readNumber(laptop.backlight / "brightness"); }
    std::size_t logindWrites() const { return lineCount(system.logindCalls()); }

    XvfbServer server;
    PrivateBus session;
    QTemporaryDir systemFolder;
    PrivateSystemBus system{systemFolder.path().toStdString()};
    SysfsFixture sysfs;
    Laptop laptop;
    QTemporaryDir home;
    QProcess lumeno;
    std::vector<QDBusConnection> connections;
};

// Twenty steps down from 40% go past the bottom: the panel ends at its
// lowest lit level (1% of its raw range), never at 0, which would switch it off.
TEST_F(LumenoStepsTest, TwentyStepsDownLeaveThePanelLitAtItsFloor)
{
    ASSERT_TRUE(startLumeno()) << "lumeno never took a step";
    for (int i = 0; i < 20; ++i) {
        const std::optional<Finished> down = step("down");
        ASSERT_TRUE(down);
        ASSERT_EQ(down->status, 0) << down->errors;
    }
    // The answer came after the write, so the panel is there already.
    EXPECT_EQ(backlight(), 10);
}

// The answer to a step is the write's outcome: a backlight that stops
// taking writes makes the next step fail, and says why.
TEST_F(LumenoStepsTest, AStepThatCannotBeWrittenExitsWithTheReason)
{
    ASSERT_TRUE(startLumeno()) << "lumeno never took a step";
    const std::optional<int> before = backlight();
    makeBacklightReadOnly(); // and no logind to turn to
    const std::optional<Finished> up = step("up");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 1);
    EXPECT_NE(up->errors.find("Lumeno cannot control the displays right now"), std::string::npos) << up->errors;
    EXPECT_EQ(backlight(), before);
}

// Ten thousand requests at once are answered once written, and the panel is
// at its final level by the last answer: nothing trails behind.
TEST_F(LumenoStepsTest, AFloodOfStepsSettlesByTheLastAnswer)
{
    ASSERT_TRUE(startLumeno()) << "lumeno never took a step";
    const std::vector<QDBusPendingCall> calls = flood(10'000, QStringLiteral("down"));
    ASSERT_TRUE(waitUntil([&] { return allAnswered(calls); }, 60s));
    for (const QDBusPendingCall& call : calls) {
        ASSERT_FALSE(call.isError()) << call.error().message().toStdString();
    }
    EXPECT_EQ(backlight(), 10);
    // Settled: the next step starts from there and is written at once.
    const std::optional<Finished> up = step("up");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 0) << up->errors;
    EXPECT_EQ(backlight(), 10 + 62); // one sixteenth of the lit range above the floor
}

// How many writes logind had seen when the presses began, and in all.
struct LogindWrites {
    std::size_t beforeTheEnd = 0;
    std::size_t inAll = 0;
};

class QueuedPressesTest : public LumenoStepsTest {
protected:
    // SIGTERM while 300 presses of `key` queue up behind writes that take
    // `writeTime` each: the write in flight ends, the rest are dropped, and
    // Lumeno exits cleanly (under AddressSanitizer: nothing touched after it
    // was freed). Absent when the presses never arrived.
    std::optional<LogindWrites> endWithQueuedPresses(std::uint32_t key, std::chrono::milliseconds writeTime)
    {
        makeBacklightReadOnly();
        TestXClient user(server.displayName());
        const std::optional<std::uint8_t> code = user.keyCodeOf(key);
        if (!system.startLogind(false, writeTime) || !user.connected() || !code || !startLumeno()) {
            return std::nullopt;
        }
        const std::size_t before = logindWrites();
        for (int i = 0; i < 300; ++i) {
            user.press(*code);
            user.release(*code);
        }
        if (!waitUntil([&] { return logindWrites() >= before + 2; }, launchDeadline)) {
            return std::nullopt;
        }
        ::kill(static_cast<pid_t>(lumeno.processId()), SIGTERM);
        EXPECT_TRUE(endedCleanly(launchDeadline));
        return LogindWrites{before, logindWrites()};
    }
};

TEST_F(QueuedPressesTest, SigtermBehindASlowWriteEndsCleanly)
{
    const std::optional<LogindWrites> writes = endWithQueuedPresses(keysym::monBrightnessUp, slowWrite);
    ASSERT_TRUE(writes);
    EXPECT_LT(writes->inAll, writes->beforeTheEnd + 20) << "queued presses were written on the way out";
}

// With writes that take 5 ms the backlog drains while Lumeno tears down,
// which is when a step would reach displays already gone.
TEST_F(QueuedPressesTest, SigtermWithABacklogOfQuickWritesEndsCleanly)
{
    const std::optional<LogindWrites> writes = endWithQueuedPresses(keysym::monBrightnessDown, 5ms);
    ASSERT_TRUE(writes);
    EXPECT_LT(writes->inAll, writes->beforeTheEnd + 300) << "the whole backlog was written on the way out";
}

// Quit from the panel's menu with 300 `lumeno step` requests waiting on a
// slow write: each request is answered, and Lumeno exits cleanly.
TEST_F(LumenoStepsTest, QuitWithThreeHundredStepRequestsWaitingEndsCleanly)
{
    makeBacklightReadOnly();
    ASSERT_TRUE(system.startLogind(false, slowWrite));
    QDBusConnection panelBus = session.connect(QStringLiteral("panel"));
    StandInWatcher watcher(panelBus);
    ASSERT_TRUE(startLumeno()) << "lumeno never took a step";
    ASSERT_TRUE(waitUntil([&] { return !watcher.registrations().isEmpty(); }, launchDeadline));
    PanelHost panel(panelBus, watcher.registrations().back().service);
    const int quit = panel.entryId(QStringLiteral("Quit Lumeno"));
    ASSERT_GT(quit, 0) << panel.describeMenu();

    const std::size_t before = logindWrites();
    const std::vector<QDBusPendingCall> calls = flood(300, QStringLiteral("up"));
    ASSERT_TRUE(waitUntil([&] { return logindWrites() > before; }, launchDeadline));
    panel.click(quit);
    ASSERT_TRUE(endedCleanly(launchDeadline));
    EXPECT_TRUE(waitUntil([&] { return allAnswered(calls); }));
    EXPECT_LT(logindWrites(), before + 5);
}

// The session's bus restarted under a running Lumeno (its daemon killed, a
// new one started on the same socket): Lumeno connects to the new bus and
// is found there as before, by `lumeno step`, by a second launch and by the
// panel, and says so once in its log. Its old connection's objects are
// freed (AddressSanitizer reports a leak at its exit otherwise).
TEST_F(LumenoStepsTest, ARestartedSessionBusFindsTheSameLumenoAgain)
{
    ASSERT_TRUE(startLumeno(QProcess::SeparateChannels)) << lumeno.readAllStandardError().toStdString();
    const auto lumenoPid = static_cast<uint>(lumeno.processId());

    session.restart();
    ASSERT_TRUE(session.running());
    QDBusConnection panelBus = session.connect(QStringLiteral("panel-after-restart"));
    StandInWatcher watcher(panelBus);
    ASSERT_TRUE(watcher.running());
    const auto owner = [&](const QString& name) { return panelBus.interface()->servicePid(name).value(); };
    ASSERT_TRUE(waitUntil([&] { return owner(QString::fromLatin1(identifier)) == lumenoPid; }, launchDeadline))
        << "lumeno never claimed its name on the new bus:\n" << lumeno.readAllStandardError().toStdString();

    const std::optional<int> before = backlight();
    const std::optional<Finished> up = step("up");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 0) << up->errors;
    EXPECT_GT(backlight(), before);

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(LUMENO_EXECUTABLE), {});
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, launchDeadline));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(owner(QString::fromLatin1(identifier)), lumenoPid);

    ASSERT_TRUE(waitUntil([&] { return !watcher.registrations().isEmpty(); }, launchDeadline));
    EXPECT_EQ(owner(watcher.registrations().back().sender), lumenoPid);
    PanelHost panel(panelBus, watcher.registrations().back().service);
    EXPECT_GT(panel.entryId(QStringLiteral("Quit Lumeno")), 0) << panel.describeMenu();

    ::kill(static_cast<pid_t>(lumeno.processId()), SIGTERM);
    const bool clean = endedCleanly(launchDeadline);
    const std::string log = lumeno.readAllStandardError().toStdString();
    EXPECT_TRUE(clean) << log;
    const auto lines = [&](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(lines("Lost the session bus"), 1u) << log;
    EXPECT_EQ(lines("Reconnected to the session bus"), 1u) << log;
}

// The same while a held key repeats at the X server's rate.
TEST_F(LumenoStepsTest, SigtermWhileAKeyIsHeldEndsCleanly)
{
    makeBacklightReadOnly();
    ASSERT_TRUE(system.startLogind(false, slowWrite));
    TestXClient user(server.displayName());
    ASSERT_TRUE(user.connected());
    const auto downKey = user.keyCodeOf(keysym::monBrightnessDown);
    ASSERT_TRUE(downKey);
    ASSERT_TRUE(startLumeno()) << "lumeno never took a step";

    const std::size_t before = logindWrites();
    user.press(*downKey);
    // The first press and at least two repeats have been written.
    ASSERT_TRUE(waitUntil([&] { return logindWrites() >= before + 3; }, launchDeadline)) << "the key never repeated";
    ::kill(static_cast<pid_t>(lumeno.processId()), SIGTERM);
    const bool clean = endedCleanly(launchDeadline);
    user.release(*downKey);
    EXPECT_TRUE(clean);
}

} // namespace
} // namespace lumeno::testing
