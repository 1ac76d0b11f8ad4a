// Lumeno's shortcuts session against Debian 12's real portal stack for
// Plasma 5.27 (xdg-desktop-portal 1.16, its KDE backend, kglobalaccel), each
// started by D-Bus activation on a private bus.
#include "PlasmaPortalStack.h"
#include "RecordingLog.h"
#include "SysfsFixture.h"
#include "WaitUntil.h"
#include "WaylandSession.h"

#include "platform/linux/portal/GlobalShortcutsClient.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;
using platform::portal::GlobalShortcutsClient;
using platform::portal::ShortcutsState;

const QString up = QString::fromLatin1(GlobalShortcutsClient::upShortcutId);
const QString down = QString::fromLatin1(GlobalShortcutsClient::downShortcutId);
// With no application id (Lumeno is not sandboxed), the backend names the
// kglobalaccel component after the session token alone.
const QString component = QString::fromLatin1(GlobalShortcutsClient::sessionToken);

// Activation starts four programs, slower still under the sanitizers.
constexpr auto stackDeadline = 30s;

class PlasmaPortal : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stack = std::make_unique<PlasmaPortalStack>(); }
    static void TearDownTestSuite() { stack.reset(); }

    void SetUp() override { ASSERT_TRUE(stack->running()); }

    GlobalShortcutsClient& launch(bool approvedBefore)
    {
        client = std::make_unique<GlobalShortcutsClient>(
            stack->connect(QStringLiteral("lumeno%1").arg(++launches)),
            GlobalShortcutsClient::Settings{.applicationId = QStringLiteral("org.lumeno.Lumeno"),
                                            .upDescription = QStringLiteral("Brighter"),
                                            .downDescription = QStringLiteral("Darker"),
                                            .approvedBefore = approvedBefore},
            log.logger());
        client->onActivated = [this](BrightnessDirection direction) { pressed.push_back(direction); };
        client->start();
        return *client;
    }

    bool settlesIn(ShortcutsState state)
    {
        return waitUntil([&] { return client->state() == state; }, stackDeadline);
    }

    // kglobalaccel invokes the shortcut at once, while the portal's backend
    // may still be connecting to the component it just registered (seen on
    // a loaded machine): an activation then goes nowhere, so it is asked
    // again until one arrives.
    bool pressesArrive(const QString& shortcut)
    {
        return waitUntil(
            [&] {
                if (pressed.empty()) {
                    stack->invoke(component, shortcut);
                }
                return !pressed.empty();
            },
            stackDeadline);
    }

    static std::unique_ptr<PlasmaPortalStack> stack;
    static inline int launches = 0;
    RecordingLog log;
    std::unique_ptr<GlobalShortcutsClient> client;
    std::vector<BrightnessDirection> pressed;
};

std::unique_ptr<PlasmaPortalStack> PlasmaPortal::stack;

TEST_F(PlasmaPortal, TheShortcutsAreRegisteredWithTheirKeysAndActivate)
{
    launch(false);
    ASSERT_TRUE(settlesIn(ShortcutsState::notApproved)) << describe(client->state());
    EXPECT_EQ(client->portalVersion(), 1u);

    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    EXPECT_TRUE(stack->components().contains(component)) << stack->components().join(u',').toStdString();
    EXPECT_FALSE(stack->keysOf(component, up).isEmpty()) << "kglobalaccel gave the up shortcut no key";
    EXPECT_FALSE(stack->keysOf(component, down).isEmpty()) << "kglobalaccel gave the down shortcut no key";

    ASSERT_TRUE(pressesArrive(down));
    EXPECT_EQ(pressed.front(), BrightnessDirection::down);
}

TEST_F(PlasmaPortal, ARestartedPortalAndANewLaunchKeepTheSameComponent)
{
    launch(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    const QStringList before = stack->components();
    ASSERT_TRUE(before.contains(component));

    // The portal and its backend go; a click that needs them starts them.
    ASSERT_TRUE(stack->stopPortal(true));
    ASSERT_TRUE(settlesIn(ShortcutsState::noPortal)) << describe(client->state());
    client->requestBinding();
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    EXPECT_EQ(stack->components(), before) << "the restart registered the shortcuts under another name";

    // The next launch: a new connection, the same component.
    launch(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());
    EXPECT_EQ(stack->components(), before) << "a new launch registered the shortcuts under another name";
    pressed.clear();
    ASSERT_TRUE(pressesArrive(up));
    EXPECT_EQ(pressed.front(), BrightnessDirection::up);
}

TEST_F(PlasmaPortal, APortalRestartedWithoutItsBackendStillGetsASession)
{
    launch(true);
    ASSERT_TRUE(settlesIn(ShortcutsState::bound)) << describe(client->state());

    // The backend keeps the dead portal's session at the usual path.
    ASSERT_TRUE(stack->stopPortal(false));
    ASSERT_TRUE(settlesIn(ShortcutsState::noPortal)) << describe(client->state());
    client->requestBinding();
    ASSERT_TRUE(waitUntil(
        [&] {
            return client->state() == ShortcutsState::bound || client->state() == ShortcutsState::withoutKeys;
        },
        stackDeadline))
        << describe(client->state());
    EXPECT_EQ(log.countContaining("under a new name"), 1);
}

TEST_F(PlasmaPortal, ThroughThePortalAKeyPressStepsTheDisplay)
{
    // The whole program on a Plasma Wayland session that approved the keys
    // in an earlier run.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SysfsFixture sysfs;
    const WaylandSession session{stack->address(), QStringLiteral("KDE"), home.path().toStdString(), sysfs.root()};
    std::filesystem::create_directories(session.defaultsFile().parent_path());
    std::ofstream(session.defaultsFile()) << "[Defaults]\nhasSeenSetup=true\nportalShortcutsApproved=true\n";
    const Laptop laptop = makeLaptop(sysfs);
    const auto backlight = [&] { return sysfs.readNumber(laptop.backlight / "brightness"); };
    const std::optional<int> atLaunch = backlight();
    ASSERT_TRUE(atLaunch);

    QProcess lumeno;
    lumeno.setProcessEnvironment(session.environment());
    lumeno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumeno.start(QStringLiteral(LUMENO_EXECUTABLE), QStringList());
    ASSERT_TRUE(lumeno.waitForStarted());

    // Registered at launch, with their keys, under the same component as
    // any other run of Lumeno.
    ASSERT_TRUE(waitUntil([&] { return !stack->keysOf(component, down).isEmpty(); }, stackDeadline))
        << "the shortcuts were never registered";
    // Lumeno has the keys once it has also confirmed what was bound; until
    // then an activation is not ours yet, so it is asked again.
    EXPECT_TRUE(waitUntil(
        [&] {
            stack->invoke(component, down);
            const std::optional<int> now = backlight();
            return now && *now < *atLaunch;
        },
        stackDeadline))
        << "the key press never stepped the display";

    lumeno.terminate();
    if (!lumeno.waitForFinished(30000)) {
        lumeno.kill();
        lumeno.waitForFinished();
    }
}

} // namespace
} // namespace lumeno::testing
