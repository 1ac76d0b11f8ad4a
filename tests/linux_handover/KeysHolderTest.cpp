// On X11, who holds the brightness keys when Lumeno cannot have them: the
// help names a desktop component only while its name is on the session bus,
// and sends the person to the settings that text names. A small grab client
// holds the keys, as xbindkeys or a desktop's daemon would.
#include "PrivateBus.h"
#include "RecordingLog.h"
#include "TestXClient.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include "platform/linux/handover/KeysHolder.h"
#include "platform/linux/handover/KeysHolderTexts.h"
#include "platform/linux/handover/KeysHolderWorkspace.h"
#include "platform/linux/texts/CatalogLocalization.h"
#include "platform/linux/x11/X11EventTaps.h"
#include "platform/linux/x11/XServerLink.h"

#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform::handover {
namespace {

constexpr std::string_view keysHeldDetail = "Quit and reopen Lumeno. If needed, follow Permission Help below.";
constexpr const char* permissionPane = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

Event* ignore(EventTapProxy*, EventType, Event* event, void*)
{
    return event;
}

// Records what the desktop was asked to open; knows one settings program.
class RecordingWorkspace final : public Workspace {
public:
    ObserverToken addObserver(WorkspaceNotification, std::function<void()>) override { return {}; }
    void removeObserver(ObserverToken) override {}
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::optional<std::string> urlForApplication(const std::string& identifier) override
    {
        return "/usr/share/applications/" + identifier + ".desktop";
    }
    void openApplication(const std::string& location) override { opened.push_back(location); }
    void revealInFileManager(const std::string&) override {}

    std::vector<std::string> opened;
};

class KeysHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_TRUE(bus.running());
        ASSERT_TRUE(grabber.connected());
        const std::optional<std::uint8_t> up = grabber.keyCodeOf(testing::keysym::monBrightnessUp);
        ASSERT_TRUE(up);
        ASSERT_TRUE(grabber.grabKey(*up, 0));
    }

    // Whether Lumeno could have the keys now: it cannot while the grab
    // client holds them, whatever holds a name on the bus.
    bool lumenoGetsTheKeys()
    {
        XServerLink link(server.displayName());
        X11EventTaps taps(server.displayName(), link, log.logger());
        return taps.createTap(EventTapLocation::session, EventTapPlacement::headInsert, EventTapOptions::activeFilter,
                              keyDownUpMask(), &ignore, nullptr) != nullptr;
    }

    static EventMask keyDownUpMask()
    {
        return eventMaskBit(EventType::keyDown) | eventMaskBit(EventType::keyUp);
    }

    testing::XvfbServer server;
    testing::PrivateBus bus;
    testing::TestXClient grabber{server.displayName(), testing::TestXClient::Focus::leave};
    testing::RecordingLog log;
    QDBusConnection lumenoBus = bus.connect(QStringLiteral("lumeno"));
    CatalogLocalization catalog{LUMENO_TEST_SHIPPED_CATALOGS, QLocale(QStringLiteral("en_US")), {"XFCE"}, log.logger()};
};

TEST_F(KeysHolderTest, TheHelpNamesOnlyAComponentThatRunsAndItsButtonOpensWhatTheTextNames)
{
    const struct {
        const char* name;
        std::vector<const char*> busNames; // stand-ins for the running components
        std::optional<KeysHolder> holder;
        const char* says;
        const char* button;
        const char* opens;
    } cases[] = {
        // The session says Xfce, but no Power Manager runs: a grab client
        // holds the keys, and the help must not blame the Power Manager.
        {"a grab client alone", {}, std::nullopt, "xbindkeys or sxhkd", "Open Keyboard Settings", permissionPane},
        {"Xfce's Power Manager", {"org.xfce.PowerManager"}, KeysHolder::xfcePowerManager,
         "“Handle display brightness keys”", "Open Power Manager Settings",
         "/usr/share/applications/xfce4-power-manager-settings.desktop"},
        {"kglobalaccel without PowerDevil", {"org.kde.kglobalaccel"}, std::nullopt, "xbindkeys or sxhkd",
         "Open Keyboard Settings", permissionPane},
        {"KDE's power management", {"org.kde.kglobalaccel", "org.kde.Solid.PowerManagement"}, KeysHolder::kde,
         "“Increase Screen Brightness”", "Open Shortcut Settings", permissionPane},
        {"GNOME's media keys", {"org.gnome.SettingsDaemon.MediaKeys"}, KeysHolder::gnome,
         "“Use Brightness Keys with Lumeno”", "Open Keyboard Settings", permissionPane},
        {"MATE's Power Manager", {"org.mate.PowerManager"}, KeysHolder::matePowerManager, "“Open Startup Programs”",
         "Open Startup Programs", "/usr/share/applications/mate-session-properties.desktop"},
        {"Cinnamon", {"org.cinnamon.SettingsDaemon.KeybindingHandler"}, KeysHolder::cinnamon,
         "“Use Brightness Keys with Lumeno”", "Open Keyboard Settings", permissionPane},
    };
    int connection = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString componentName = QStringLiteral("component-%1").arg(++connection);
        QDBusConnection component = bus.connect(componentName);
        for (const char* name : c.busNames) {
            ASSERT_TRUE(component.registerService(QString::fromLatin1(name)));
        }
        EXPECT_FALSE(lumenoGetsTheKeys());

        const KeysHolderFinder finder([&] { return lumenoBus; });
        EXPECT_EQ(finder.find(), c.holder);
        const KeysHolderTexts texts(catalog, [&] { return finder.find(); });
        const std::string detail = texts.localized(keysHeldDetail);
        EXPECT_NE(detail.find(c.says), std::string::npos) << detail;
        EXPECT_EQ(texts.localized("Open System Settings"), c.button);
        RecordingWorkspace desktop;
        KeysHolderWorkspace workspace(desktop, [&] { return finder.find(); });
        EXPECT_TRUE(workspace.openURL(permissionPane));
        EXPECT_EQ(desktop.opened, std::vector<std::string>{c.opens});

        // Once it is gone, the help goes back to the general text.
        component = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(componentName);
        ASSERT_TRUE(testing::waitUntil([&] {
            return std::ranges::none_of(c.busNames, [&](const char* name) {
                return lumenoBus.interface()->isServiceRegistered(QString::fromLatin1(name)).value();
            });
        }));
    }
}

} // namespace
} // namespace lumeno::platform::handover

namespace lumeno::platform::handover {
namespace {

// After the session bus came back, the finder asks the new bus, not the one
// it was made with.
TEST(KeysHolderFinder, AsksTheBusItIsGivenOnEachLook)
{
    testing::PrivateBus before;
    testing::PrivateBus after;
    ASSERT_TRUE(before.running() && after.running());
    QDBusConnection xfce = after.connect(QStringLiteral("power-manager"));
    ASSERT_TRUE(xfce.registerService(QStringLiteral("org.xfce.PowerManager")));

    QDBusConnection current = before.connect(QStringLiteral("lumeno-before"));
    const KeysHolderFinder finder([&] { return current; });
    EXPECT_EQ(finder.find(), std::nullopt);
    current = after.connect(QStringLiteral("lumeno-after"));
    EXPECT_EQ(finder.find(), KeysHolder::xfcePowerManager);
}

} // namespace
} // namespace lumeno::platform::handover
