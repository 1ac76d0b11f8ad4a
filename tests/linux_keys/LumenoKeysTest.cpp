// The whole program on a desktop of the test's own: the lumeno executable on
// an X server with a fixture backlight, reached by the brightness keys and by
// `lumeno step`.
#include "PrivateBus.h"
#include "SysfsFixture.h"
#include "TestXClient.h"
#include "WaitUntil.h"
#include "XConnectionCounter.h"
#include "XvfbServer.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

namespace lumeno::testing {
namespace {

constexpr const char* identifier = "org.lumeno.Lumeno";

// The environment every lumeno process of a test shares: a private home,
// the fixture sysfs tree, the test's X server and session bus.
QProcessEnvironment lumenoEnvironment(const QString& home, const std::string& sysfsRoot, const std::string& display,
                                      const std::string& sessionBus)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString nowhere = QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus");
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       sessionBus.empty() ? nowhere : QString::fromStdString(sessionBus));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), nowhere);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("LUMENO_SYSFS_ROOT"), QString::fromStdString(sysfsRoot));
    return environment;
}

struct Finished {
    int status = -1;
    std::string errors;
};

class LumenoKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(bus.running());
        laptop = makeLaptop(sysfs);
    }

    void TearDown() override
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.kill();
            lumeno.waitForFinished();
        }
    }

    QProcessEnvironment environment(bool withBus = true)
    {
        return lumenoEnvironment(home.path(), sysfs.root().string(), server.displayName(),
                                 withBus ? bus.address() : std::string());
    }

    // `display` is where lumeno itself reaches the X server, by default the
    // test's server directly.
    bool startLumeno(std::optional<std::string> display = std::nullopt)
    {
        QProcessEnvironment launched = environment();
        if (display) {
            launched.insert(QStringLiteral("DISPLAY"), QString::fromStdString(*display));
        }
        lumeno.setProcessEnvironment(launched);
        lumeno.start(QStringLiteral(LUMENO_EXECUTABLE), {});
        QDBusConnection observer = bus.connect("keys-observer");
        return waitUntil([&] {
            return observer.interface()->isServiceRegistered(QString::fromLatin1(identifier)).value();
        });
    }

    std::optional<Finished> run(const QStringList& arguments, bool withBus = true)
    {
        QProcess command;
        command.setProcessEnvironment(environment(withBus));
        command.start(QStringLiteral(LUMENO_EXECUTABLE), arguments);
        if (!waitUntil([&] { return command.state() == QProcess::NotRunning; })) {
            command.kill();
            command.waitForFinished();
            return std::nullopt;
        }
        return Finished{command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1,
                        command.readAllStandardError().toStdString()};
    }

    std::optional<int> backlight() const { return sysfs.readNumber(laptop.backlight / "brightness"); }

    bool backlightFallsBelow(int level)
    {
        return waitUntil([&] {
            const std::optional<int> now = backlight();
            return now && *now < level;
        });
    }

    // Answers once the running lumeno took a step asked over the bus: its
    // launch is over then, and its main loop turns.
    bool stepsDown()
    {
        const std::optional<int> before = backlight();
        return before && waitUntil([&] {
                   const std::optional<Finished> step = run({QStringLiteral("step"), QStringLiteral("down")});
                   return step && step->status == 0;
               }) &&
               backlightFallsBelow(*before);
    }

    XvfbServer server;
    PrivateBus bus;
    SysfsFixture sysfs;
    Laptop laptop;
    QTemporaryDir home;
    QProcess lumeno;
};

TEST_F(LumenoKeysTest, StepWithoutARunningLumenoOrWithAWrongArgumentSaysWhy)
{
    const struct {
        QStringList arguments;
        int status;
        const char* says;
    } cases[] = {
        {{QStringLiteral("step"), QStringLiteral("up")}, 1, "Lumeno is not running."},
        {{QStringLiteral("step")}, 64, "step takes one argument: up or down"},
        {{QStringLiteral("step"), QStringLiteral("sideways")}, 64, "Usage: lumeno"},
        {{QStringLiteral("step"), QStringLiteral("up"), QStringLiteral("twice")}, 64, "Usage: lumeno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const std::optional<Finished> finished = run(c.arguments);
        ASSERT_TRUE(finished);
        EXPECT_EQ(finished->status, c.status);
        EXPECT_NE(finished->errors.find(c.says), std::string::npos) << finished->errors;
    }
    EXPECT_EQ(backlight(), 400);
}

TEST_F(LumenoKeysTest, TheBrightnessKeysAndTheStepCommandStepTheDisplays)
{
    TestXClient user(server.displayName());
    ASSERT_TRUE(user.connected());
    const auto upKey = user.keyCodeOf(keysym::monBrightnessUp);
    ASSERT_TRUE(upKey);
    ASSERT_TRUE(startLumeno()) << "lumeno never claimed its name";

    // The first step is taken once the launch found the display controllable.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<Finished> step = run({QStringLiteral("step"), QStringLiteral("down")});
        return step && step->status == 0;
    }));
    std::optional<int> afterStep;
    ASSERT_TRUE(waitUntil([&] {
        afterStep = backlight();
        return afterStep && *afterStep < 400;
    }));

    user.press(*upKey);
    user.release(*upKey);
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<int> now = backlight();
        return now && *now > *afterStep;
    })) << "the key press did not step the display";
    EXPECT_FALSE(user.windowReceived({*upKey, true})) << "a taken key still reached the focused window";
}

TEST_F(LumenoKeysTest, KeyPressesOpenNoXConnection)
{
    XConnectionCounter counter(server.displayName());
    ASSERT_TRUE(counter.listening());
    TestXClient user(server.displayName());
    const auto downKey = user.keyCodeOf(keysym::monBrightnessDown);
    ASSERT_TRUE(downKey);
    ASSERT_TRUE(startLumeno(counter.displayName())) << "lumeno never claimed its name";
    ASSERT_TRUE(stepsDown());
    const std::size_t connections = counter.connections();
    EXPECT_GE(connections, 1u);

    const auto letter = user.keyCodeOf(keysym::letterA);
    ASSERT_TRUE(letter);
    for (int press = 0; press < 3; ++press) {
        const int before = *backlight();
        user.tap(*downKey);
        ASSERT_TRUE(backlightFallsBelow(before)) << "press " << press << " did not step the display";
        // The server hands out keys in order: once the letter typed after
        // the press has arrived, lumeno's answer to the press has passed the
        // proxy, and the next press finds the keyboard as a person would.
        const std::size_t typed = user.windowKeys().size();
        user.tap(*letter);
        ASSERT_TRUE(waitUntil([&] { return user.windowKeys().size() >= typed + 2; }));
    }
    EXPECT_EQ(counter.connections(), connections) << "a key press opened an X connection";
}

TEST_F(LumenoKeysTest, KeysHeldByAnotherProgramAreWatchedOnTheStandingConnection)
{
    using namespace std::chrono_literals;
    XConnectionCounter counter(server.displayName());
    ASSERT_TRUE(counter.listening());
    TestXClient desktop(server.displayName(), TestXClient::Focus::leave);
    const auto upKey = desktop.keyCodeOf(keysym::monBrightnessUp);
    ASSERT_TRUE(upKey);
    ASSERT_TRUE(desktop.grabKey(*upKey, 0));
    ASSERT_TRUE(startLumeno(counter.displayName())) << "lumeno never claimed its name";
    ASSERT_TRUE(stepsDown());
    const std::size_t connections = counter.connections();
    const std::size_t requests = counter.requests();

    // Each tick of the permission timer looks once whether the keys are free.
    ASSERT_TRUE(waitUntil([&] { return counter.requests() >= requests + 3; }, 20s));
    EXPECT_EQ(counter.connections(), connections) << "looking whether the keys are free opened X connections";

    // Let go: within a tick Lumeno holds them, on the key tap's own
    // connection. When that connection is opened depends on the timing of
    // the tap's first attempt (it may already stand when the count above was
    // taken, and a retry under load may take a second one), so only a
    // bound is checked here; the polling above is where a connection per
    // look would show.
    desktop.ungrabKey(*upKey, 0);
    ASSERT_TRUE(waitUntil([&] { return desktop.keyIsGrabbedElsewhere(*upKey, 0); }, 20s))
        << "the keys coming free went unnoticed";
    EXPECT_LE(counter.connections(), connections + 2);
}

} // namespace
} // namespace lumeno::testing
