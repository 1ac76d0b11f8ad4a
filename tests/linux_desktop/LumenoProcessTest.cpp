// The lumeno executable as people and launchers start it.
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/desktop/SingleInstance.h"
#include "platform/linux/desktop/StderrLogSink.h"

#include "PrivateBus.h"
#include "RecordingDelegate.h"
#include "WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using lumeno::platform::ActivationRequest;
using lumeno::platform::DesktopFacilities;
using lumeno::platform::SingleInstance;
using lumeno::platform::StderrLogSink;
using lumeno::testing::PrivateBus;
using lumeno::testing::RecordingDelegate;
using lumeno::testing::waitUntil;

// ownerProcess() looks up the same name that the executable claims; if the two differed, the wait
// for an owner would run out.
constexpr const char* identifier = "org.lumeno.Lumeno";

// A lumeno process with a private home: its own folders, no displays, and
// the buses the test names (an unreachable one when absent).
class Lumeno {
public:
    // Starts from the environment of the test run, replaces what would tie the process to the
    // user's session, and applies the test's own entries last so that they win.
    explicit Lumeno(const QStringList& arguments, const QString& sessionBus = {}, const QString& systemBus = {},
                    const QStringList& extraEnvironment = {})
    {
        const QString root = folder.path();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Nothing creates this path, so connecting to it fails. Leaving the variables alone
        // instead could lead the process to the real buses of the machine.
        const QString nowhere = QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus");
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus.isEmpty() ? nowhere : sessionBus);
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus.isEmpty() ? nowhere : systemBus);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
        environment.insert(QStringLiteral("LUMENO_SYSFS_ROOT"), root + QStringLiteral("/sys"));
        // Tokens inherited from whoever launched the tests would be taken for this launch's own.
        // The reopen test expects a request with a startup id and no activation token.
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        for (const QString& entry : extraEnvironment) {
            // Splits at the first equals sign, so a value may contain more of them. "DISPLAY="
            // gives the name DISPLAY and an empty value: the variable is set but empty, not
            // removed.
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            environment.insert(entry.left(equals), entry.mid(equals + 1));
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LUMENO_EXECUTABLE), arguments);
    }
    // A failed assertion can leave the process running. It is killed and waited for here, while
    // its folder still exists.
    ~Lumeno()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // False means that the process was still running when waitUntil gave up.
    bool finish() { return waitUntil([this] { return process.state() == QProcess::NotRunning; }); }
    bool exitedWith(int status) const
    {
        // After a crash the exit code means nothing, so the way the process ended has to be
        // checked as well.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == status;
    }

    // Declared before the process and therefore destroyed after it.
    QTemporaryDir folder;
    QProcess process;
};

// The bus answers with an error while nobody owns the name. That becomes an empty optional, which
// lets a test poll until the name is claimed.
std::optional<qint64> ownerProcess(QDBusConnection& bus)
{
    const auto pid = bus.interface()->servicePid(QString::fromLatin1(identifier));
    return pid.isValid() ? std::optional<qint64>(pid.value()) : std::nullopt;
}

TEST(LumenoExecutable, VersionAndHelpNeedNoDisplay)
{
    struct Case {
        QStringList arguments;
        int status;
        // Compared as a prefix. "Usage: lumeno" matches the start of a longer help text, while the
        // empty text matches anything, so in the third case only status 64 decides.
        const char* output;
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, "Lumeno 0.1.0\n"},
        {{QStringLiteral("--help")}, 0, "Usage: lumeno"},
        {{QStringLiteral("--version"), QStringLiteral("extra")}, 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The last entry undoes the offscreen platform set by the constructor; with that in place,
        // the process would get along without a display in any case.
        Lumeno lumeno(c.arguments, {}, {},
                      {QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY="), QStringLiteral("QT_QPA_PLATFORM=")});
        ASSERT_TRUE(lumeno.finish());
        EXPECT_TRUE(lumeno.exitedWith(c.status)) << lumeno.process.exitCode();
        EXPECT_TRUE(lumeno.process.readAllStandardOutput().startsWith(c.output));
    }
}

TEST(LumenoExecutable, WithoutAGraphicalSessionSaysSoInsteadOfCrashing)
{
    Lumeno lumeno({}, {}, {},
                  {QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY="), QStringLiteral("QT_QPA_PLATFORM=")});
    ASSERT_TRUE(lumeno.finish());
    // Left to itself, Qt aborts a process for which it can load no platform plugin. That would not
    // count as a normal exit with status 1.
    EXPECT_TRUE(lumeno.exitedWith(1));
    EXPECT_TRUE(lumeno.process.readAllStandardError().contains("no graphical session"));
}

TEST(LumenoExecutable, ADisplayWithoutAServerSaysSoInsteadOfAborting)
{
    // Display numbers are taken from the bottom; nothing listens this high.
    Lumeno lumeno({}, {}, {},
                  {QStringLiteral("DISPLAY=:4093"), QStringLiteral("WAYLAND_DISPLAY="), QStringLiteral("QT_QPA_PLATFORM="),
                   QStringLiteral("XDG_SESSION_TYPE=x11")});
    ASSERT_TRUE(lumeno.finish());
    EXPECT_TRUE(lumeno.exitedWith(1)) << lumeno.process.exitCode();
    const QByteArray error = lumeno.process.readAllStandardError();
    EXPECT_TRUE(error.contains("cannot reach the X server at DISPLAY=:4093")) << error.toStdString();
    // One line break means one line: nothing else is printed beside the message.
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
}

TEST(LumenoExecutable, ASecondLaunchBringsTheFirstForwardAndExitsAtOnce)
{
    PrivateBus session;
    ASSERT_TRUE(session.running());
    QDBusConnection observer = session.connect("process-observer");

    Lumeno first({}, QString::fromStdString(session.address()));
    // The second launch has to wait until the first owns the name; started earlier, either of them
    // could win it.
    ASSERT_TRUE(waitUntil([&] { return ownerProcess(observer).has_value(); })) << "the first lumeno never claimed its name";
    EXPECT_EQ(ownerProcess(observer), first.process.processId());

    // The two processes have separate home and runtime folders. What they are given in common is
    // the session bus, so the second can find the first there.
    Lumeno second({}, QString::fromStdString(session.address()), {},
                  {QStringLiteral("XDG_ACTIVATION_TOKEN=from-the-launcher")});
    ASSERT_TRUE(second.finish());
    EXPECT_TRUE(second.exitedWith(0)) << second.process.readAllStandardError().toStdString();
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_EQ(ownerProcess(observer), first.process.processId());

    // SIGTERM ends it through its own clean path: a normal exit, not death
    // by the signal.
    ::kill(static_cast<pid_t>(first.process.processId()), SIGTERM);
    ASSERT_TRUE(first.finish());
    EXPECT_TRUE(first.exitedWith(0)) << first.process.readAllStandardError().toStdString();
}

TEST(LumenoExecutable, RunsWithoutASessionBus)
{
    PrivateBus system(PrivateBus::Kind::system);
    ASSERT_TRUE(system.running());
    // The empty second argument puts the session bus at the unreachable address, while the system
    // bus is real.
    Lumeno lumeno({}, {}, QString::fromStdString(system.address()));
    QDBusConnection observer = system.connect("no-session-observer");
    // It reached its buses and kept going: a connection of its own appears
    // on the system bus.
    const auto connected = [&] {
        const QStringList names = observer.interface()->registeredServiceNames().value();
        for (const QString& name : names) {
            // The bus gives each connection a unique name that starts with a colon. The observer
            // has one too, so the process id tells which belongs to lumeno. If a connection
            // vanishes after the listing, the failed reply yields 0, which matches no running
            // process.
            if (name.startsWith(QLatin1Char(':')) && observer.interface()->servicePid(name).value() ==
                                                         static_cast<uint>(lumeno.process.processId())) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(connected));
    EXPECT_EQ(lumeno.process.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(lumeno.process.processId()), SIGTERM);
    ASSERT_TRUE(lumeno.finish());
    EXPECT_TRUE(lumeno.exitedWith(0)) << lumeno.process.readAllStandardError().toStdString();
}

// The running side: a second launch reaches the application as a reopen.
TEST(LumenoExecutable, TheRunningLumenoHearsTheSecondLaunchAsAReopen)
{
    PrivateBus session;
    ASSERT_TRUE(session.running());
    // This test process plays the first lumeno, so the name must be claimed before the second
    // process starts.
    SingleInstance instance(session.connect("reopen-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    DesktopFacilities desktop(std::make_unique<StderrLogSink>(), identifier, &instance);
    RecordingDelegate delegate;
    desktop.application.setDelegate(&delegate);

    // Lives outside the callback, so that the process is still there to be checked after run() has
    // returned.
    std::unique_ptr<Lumeno> second;
    // Runs inside run(), when the application is up. The second process finds the name taken and
    // hands over its startup id, the reopen arrives here, and terminate() ends the loop.
    delegate.onLaunch = [&] {
        second = std::make_unique<Lumeno>(QStringList{}, QString::fromStdString(session.address()), QString{},
                                          QStringList{QStringLiteral("DESKTOP_STARTUP_ID=startup-42")});
    };
    delegate.onReopen = [&] { desktop.application.terminate(); };
    // Ends the loop after ten seconds if no reopen comes. "reopen" is then missing from the calls
    // and the comparison fails, where the test would otherwise hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] { desktop.application.terminate(); });
    watchdog.start(10000);
    desktop.application.run();

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "reopen", "will-terminate"}));
    EXPECT_EQ(desktop.application.lastActivationRequest(), (ActivationRequest{std::nullopt, "startup-42"}));
    ASSERT_NE(second, nullptr);
    // The reopen can arrive before the second process has exited, so its end is waited for
    // separately.
    ASSERT_TRUE(second->finish());
    EXPECT_TRUE(second->exitedWith(0)) << second->process.readAllStandardError().toStdString();
}

} // namespace
