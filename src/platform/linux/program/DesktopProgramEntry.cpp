// The tray utility, loaded by the `lumeno` executable when it runs in a
// graphical session.
#include "platform/linux/program/DesktopProgramEntry.h"

#include "app/LumenoApp.h"
#include "platform/BuildSettings.h"
#include "platform/linux/bus/BusLossNotice.h"
#include "platform/linux/program/BusConnections.h"
#include "platform/linux/program/CommandLine.h"
#include "platform/linux/program/GiveBackKeysAction.h"
#include "platform/linux/program/LinuxPlatform.h"
#include "platform/linux/desktop/ReadableLogSink.h"
#include "platform/linux/desktop/RunningInstance.h"
#include "platform/linux/desktop/SingleInstance.h"
#include "platform/linux/desktop/StderrLogSink.h"
#include "platform/linux/desktop/SystemLog.h"
#include "platform/linux/handover/KeysHandover.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"
#include "platform/linux/texts/XdgDirectories.h"
#include "platform/linux/x11/SessionEnvironment.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QApplication>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace lumeno::platform;

bool hasGraphicalSession()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Qt's X11 platform, the one it takes unless told otherwise or in a
// Wayland session, aborts the process when no X server answers at DISPLAY
// (a server that died, or a DISPLAY inherited from elsewhere).
bool qtNeedsXServer(const SessionEnvironment& session)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        return platform.startsWith("xcb");
    }
    return session.display.has_value() && session.sessionType != "wayland";
}

// Holds SIGTERM and SIGINT back until the platform watches them: one that
// arrives while Lumeno is still connecting to its buses then ends it through
// the same clean-up as a later one, instead of the default action.
class HeldTerminationSignals {
public:
    HeldTerminationSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGINT);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~HeldTerminationSignals() { release(); }
    HeldTerminationSignals(const HeldTerminationSignals&) = delete;
    HeldTerminationSignals& operator=(const HeldTerminationSignals&) = delete;

    void release()
    {
        if (holding) {
            holding = false;
            ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        }
    }

private:
    sigset_t previous{};
    bool holding = true;
};

// `lumeno keys give-back`: for a person who removed Lumeno, or whose
// Lumeno no longer starts. It needs no graphical session. While a Lumeno
// runs, that one gives the keys back: it keeps its preferences in memory and
// writes them out whole, so a record cleared behind its back would return.
int giveBackKeys(int argc, char** argv)
{
    constexpr const char* givenBack = "The desktop’s brightness-key settings are back as they were.";
    constexpr const char* nothingKept =
        "Lumeno holds no desktop settings of the brightness keys; nothing to give back.";
    const QCoreApplication core(argc, argv);
    StderrLogSink sink;
    const auto readPreferences = [&] {
        return KeyFileUserDefaults::inConfigFolder(XdgDirectories::fromEnvironment().configHome,
                                                   build::bundleIdentifier,
                                                   Logger(sink, build::bundleIdentifier, "handover"));
    };
    handover::KeysHandover everything = handover::KeysHandover::everything();

    const BusConnections buses(Logger(sink, build::bundleIdentifier, "handover"));
    if (const RunningInstance running(buses.session(), build::bundleIdentifier); running.isRunning()) {
        // Read before asking: the running Lumeno clears the record as it
        // gives the keys back.
        const bool handedOver = everything.isHandedOver(readPreferences());
        const auto done = running.performAction(GiveBackKeysAction::name);
        if (done) {
            std::puts(handedOver ? givenBack : nothingKept);
            return 0;
        }
        if (done.error().reason != RunningInstance::CallFailure::Reason::notRunning) {
            printError(done.error().message);
            return exitFailure;
        }
        // It ended between the look and the call; what it saved on its way
        // out is read below, and the keys are given back here.
    }
    KeyFileUserDefaults preferences = readPreferences();
    if (!everything.isHandedOver(preferences)) {
        std::puts(nothingKept);
        return 0;
    }
    if (!everything.giveBack(preferences)) {
        printError("some brightness-key settings could not be put back (is the desktop's settings service "
                   "running?); run this again in the desktop session.");
        return exitFailure;
    }
    std::puts(givenBack);
    return 0;
}

int runDesktop(int argc, char** argv)
{
    if (Command::parse({argv, static_cast<std::size_t>(argc)}).kind == Command::Kind::giveBackKeys) {
        return giveBackKeys(argc, argv);
    }
    if (!hasGraphicalSession()) {
        // Qt would abort with a core dump; say it plainly instead.
        printError("there is no graphical session to run in (neither DISPLAY nor WAYLAND_DISPLAY is set).");
        return exitFailure;
    }
    // Autostart entries run once the session's display server is up, so an
    // X server missing now is not coming: say so and end, rather than wait.
    if (const SessionEnvironment session = SessionEnvironment::fromProcess();
        qtNeedsXServer(session) && !XcbConnection::open(std::nullopt)) {
        printError("cannot reach the X server at DISPLAY=" + session.display.value_or("") +
                   " (it is not running, or refuses this user).");
        return exitFailure;
    }
    const std::string identifier = build::bundleIdentifier;
    HeldTerminationSignals heldSignals;

    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeno"));
    QApplication::setApplicationVersion(QString::fromLatin1(build::version));
    // Names the .desktop file, which Wayland compositors use as the app id.
    QGuiApplication::setDesktopFileName(QString::fromStdString(identifier));
    if (QCoreApplication::arguments().size() > 1) {
        printError("unknown argument \"" + QCoreApplication::arguments().at(1).toStdString() + "\".");
        std::fputs(usageText().c_str(), stderr);
        return exitUsage;
    }

    std::unique_ptr<LogSink> logSink = std::make_unique<ReadableLogSink>(makeSystemLogSink());
    const Logger log(*logSink, identifier, "platform");
    BusConnections buses(log);
    if (!buses.session().isConnected()) {
        log.error("No session bus: Lumeno runs, but a second launch cannot find it and the tray cannot show it.");
    }

    auto instance = std::make_unique<SingleInstance>(buses.session(), identifier);
    switch (instance->claim()) {
    case SingleInstance::Claim::alreadyRunning:
        if (const auto activated =
                RunningInstance(buses.session(), identifier).activate(RunningInstance::platformDataFromEnvironment());
            !activated) {
            log.error("Lumeno already runs but could not be brought forward: " + activated.error().message);
            printError("Lumeno already runs but could not be brought forward: " + activated.error().message);
            return exitFailure;
        }
        return 0;
    case SingleInstance::Claim::unavailable:
        if (buses.session().isConnected()) {
            log.error("Cannot register " + identifier + " on the session bus; a second launch will not find this one.");
        }
        instance.reset();
        break;
    case SingleInstance::Claim::primary:
        break;
    }

    // A missing system bus is logged once, by the workspace that watches
    // sleep and wake on it.

    // The session bus's loss is logged, and followed, by its connection.
    LinuxPlatform linuxPlatform(buses, std::move(logSink), std::move(instance));
    const BusLossNotice systemLoss(buses.system(), "system",
                                   "sleep and wake are no longer followed until Lumeno is started again.",
                                   log);
    heldSignals.release();
    Platform platform = linuxPlatform.platform();
    return lumeno::runLumeno(platform);
}

} // namespace

extern "C" int lumeno_desktop_main(int argc, char** argv)
{
    return runDesktop(argc, argv);
}
