// The program's own status item (BrightnessStatusItem) on the Linux tray,
// as a panel sees it over D-Bus, with its alerts as real message boxes. The
// other facilities the tray does not provide come from the simulation, whose
// virtual time runs the percentage's hiding.
#include "TrayFixture.h"

#include "platform/linux/tray/StatusNotifierTypes.h"
#include "platform/linux/widgets/MessageBoxAlerts.h"

#include "app/AppUpdater.h"
#include "app/SetupState.h"
#include "menu/BrightnessStatusItem.h"
#include "menu/LoginItemManager.h"
#include "menu/MainAppLoginItemService.h"
#include "platform/sim/SimAboutPanel.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBundle.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimLevelIndicator.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimPercentFormatter.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimUpdateFramework.h"
#include "platform/sim/SimWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <chrono>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// Connects the program's status item to a panel host through the private bus, so a test can change
// the program on one side and read the result on the other. Time for the item's delays is virtual
// and moves only when a test advances the scheduler, while D-Bus traffic needs the real event
// loop.
class StatusMenuOnPanel : public TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        // The watcher is up before the status item is made, so there is something to register with
        // from the start.
        startWatcher();
        statusItem = std::make_unique<BrightnessStatusItem>(
            BrightnessStatusItem::Facilities{statusBar, menus, images, fonts, percentFormatter, levelIndicator,
                                             localization, mainQueue, application, alerts, aboutPanel, loginItems,
                                             simBundle, log, widgets},
            loginItemManager, updater);
        statusItem->onRefresh = [this] { ++refreshes; };
        statusItem->onShowSetup = [this] { ++setupShown; };
        updater->start();
        // Comes last because a panel host needs the bus name the item registered. The macro ends
        // SetUp() if connecting fails, which a fatal failure inside a helper would not do by
        // itself.
        ASSERT_NO_FATAL_FAILURE(connectPanel());
    }

    // The item goes first, while the facilities it was given, the bus and the panel still exist.
    void TearDown() override { statusItem.reset(); }

    // A round trip to the item: every signal it sent before has arrived.
    void sync() { panel->itemProperties(); }

    // Reads the property anew at each call. The struct is nested in the property map, so it
    // arrives undecoded and is unpacked here.
    platform::StatusNotifierToolTip toolTip()
    {
        platform::StatusNotifierToolTip value;
        panel->itemProperties().value(QStringLiteral("ToolTip")).value<QDBusArgument>() >> value;
        return value;
    }

    // The order of these members matters: the queue is built from the scheduler, the widgets from
    // the fonts, and the login item manager and the updater from the simulated services above
    // them.
    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    sim::SimFonts fonts;
    sim::SimWidgets widgets{fonts};
    sim::SimPercentFormatter percentFormatter;
    sim::SimLevelIndicator levelIndicator;
    sim::SimLocalization localization;
    sim::SimApplication application;
    platform::MessageBoxAlerts alerts;
    sim::SimAboutPanel aboutPanel;
    sim::SimLoginItems loginItems;
    sim::SimBundle simBundle;
    sim::SimUpdateFramework updateFramework;
    std::shared_ptr<LoginItemManager> loginItemManager =
        std::make_shared<LoginItemManager>(std::make_shared<MainAppLoginItemService>(loginItems));
    std::shared_ptr<AppUpdater> updater = std::make_shared<AppUpdater>(updateFramework);
    std::unique_ptr<BrightnessStatusItem> statusItem;
    int refreshes = 0;
    int setupShown = 0;
};

TEST_F(StatusMenuOnPanel, ShowsTheTenEntriesAndUpdatesThemBeforeOpening)
{
    // No brightness is known yet, so the first entry shows a dash. The second has an empty label,
    // of which describeMenu() leaves only " (disabled)".
    EXPECT_EQ(panel->describeMenu(), "\u2014 (disabled)\n"
                                     " (disabled)\n"
                                     "Check Setup\u2026\n"
                                     "---\n"
                                     "About Lumeno\n"
                                     "[ ] Open at Login\n"
                                     "---\n"
                                     "Check for Updates\u2026\n"
                                     "---\n"
                                     "Quit Lumeno <Control+q>\n");

    statusItem->updateSetupStatus({true, true, true, SetupState::Displays::available});
    // Nothing here tells the status item about the new login state. The check mark is expected to
    // follow from the update that opening the menu sets off.
    loginItems.setStatus(platform::LoginItemStatus::enabled);
    panel->forgetSignals();
    // The program's update runs inside AboutToShow; the panel hears the new
    // state before the answer and is told to fetch the menu again.
    EXPECT_EQ(panel->aboutToShow(), std::optional<bool>(true));
    // Exactly one in total, so neither SetUp() nor reading the menu above ran an update.
    EXPECT_EQ(refreshes, 1);
    EXPECT_GE(panel->count(QStringLiteral("ItemsPropertiesUpdated")), 1);
    EXPECT_EQ(panel->describeMenu(), "\u2014 (disabled)\n"
                                     "Ready to Sync Brightness (disabled)\n"
                                     "Check Setup\u2026\n"
                                     "---\n"
                                     "About Lumeno\n"
                                     "[x] Open at Login\n"
                                     "---\n"
                                     "Check for Updates\u2026\n"
                                     "---\n"
                                     "Quit Lumeno <Control+q>\n");

    // Not installed: the update entry is disabled when the menu opens.
    statusItem->updateSetupStatus({false, true, true, SetupState::Displays::available});
    // Goes back from enabled to not registered, so the second opening has to clear the check mark
    // that the first one set.
    loginItems.setStatus(platform::LoginItemStatus::notRegistered);
    EXPECT_EQ(panel->aboutToShow(), std::optional<bool>(true));
    EXPECT_EQ(refreshes, 2);
    const std::string menu = panel->describeMenu();
    // The newline belongs to both patterns. In the next one it also rules out a " (disabled)" or "
    // (hidden)" after the label.
    EXPECT_NE(menu.find("Check for Updates\u2026 (disabled)\n"), std::string::npos) << menu;
    EXPECT_NE(menu.find("[ ] Open at Login\n"), std::string::npos) << menu;
}

TEST_F(StatusMenuOnPanel, DescribesTheItemWithOurIconsAndTheProgramsTexts)
{
    const QVariantMap properties = panel->itemProperties();
    EXPECT_EQ(properties.value(QStringLiteral("Id")).toString(), QStringLiteral("org.lumeno.Lumeno"));
    EXPECT_EQ(properties.value(QStringLiteral("Category")).toString(), QStringLiteral("Hardware"));
    EXPECT_EQ(properties.value(QStringLiteral("Title")).toString(), QStringLiteral("Lumeno"));
    EXPECT_EQ(properties.value(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    EXPECT_TRUE(properties.value(QStringLiteral("ItemIsMenu")).toBool());
    EXPECT_EQ(properties.value(QStringLiteral("XAyatanaLabel")).toString(), QString());
    // The guide is a text as wide as the label may become, from which a host can reserve the room.
    EXPECT_EQ(properties.value(QStringLiteral("XAyatanaLabelGuide")).toString(), QStringLiteral("100%"));

    // No brightness yet: the dimmed variant, found where the item says.
    const QString iconName = properties.value(QStringLiteral("IconName")).toString();
    EXPECT_EQ(iconName, QStringLiteral("lumeno-brightness-disabled-symbolic"));
    const QString themePath = properties.value(QStringLiteral("IconThemePath")).toString();
    // Follows the icon theme layout below the path the item names: theme, size, then context, with
    // the icon's name as the file name.
    EXPECT_TRUE(QFileInfo::exists(themePath + QStringLiteral("/hicolor/scalable/status/") + iconName + ".svg"))
        << themePath.toStdString();

    const platform::StatusNotifierToolTip initial = toolTip();
    EXPECT_EQ(initial.title, QStringLiteral("Lumeno"));
    EXPECT_EQ(initial.text, QStringLiteral("\u2014"));

    // A setup problem and a brightness are set together to show which one wins where: the icon and
    // the title report the problem, while the tooltip's text still gives the 50%.
    statusItem->updateSetupStatus({true, false, false, SetupState::Displays::available});
    statusItem->updateBrightness(0.5f);
    sync();
    EXPECT_EQ(panel->itemString(QStringLiteral("IconName")), QStringLiteral("lumeno-attention-symbolic"));
    const platform::StatusNotifierToolTip attention = toolTip();
    EXPECT_EQ(attention.iconName, QStringLiteral("lumeno-attention-symbolic"));
    // The expected title is asked of an equal SetupState, so the test depends on its wording only
    // through the "Lumeno: " prefix.
    const SetupState notTrusted{true, false, false, SetupState::Displays::available};
    EXPECT_EQ(attention.title.toStdString(), "Lumeno: " + notTrusted.title(localization));
    // The accessibility value reaches assistive technology through the tooltip.
    EXPECT_EQ(attention.text, QStringLiteral("50%"));
}

TEST_F(StatusMenuOnPanel, ShowsThePercentageBesideTheIconForOneAndAHalfSeconds)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    ASSERT_TRUE(waitUntil([this] { return panel->count(QStringLiteral("XAyatanaNewLabel")) == 1; }));
    // A copy, because the calls below run the event loop and may append to the list. The label's
    // signal has to be the last one heard at this point.
    const PanelHost::Signal shown = panel->signalsHeard().back();
    EXPECT_EQ(shown.arguments, (QList<QVariant>{QStringLiteral("50%"), QStringLiteral("100%")}));
    EXPECT_EQ(panel->itemString(QStringLiteral("XAyatanaLabel")), QStringLiteral("50%"));
    EXPECT_EQ(panel->itemString(QStringLiteral("IconName")), QStringLiteral("lumeno-brightness-symbolic"));
    // "50%", a space, "(disabled)" and the newline make 3 + 1 + 10 + 1 = 15 characters, the whole
    // first line.
    EXPECT_EQ(panel->describeMenu().substr(0, 15), "50% (disabled)\n");

    // A later value follows while the text shows.
    statusItem->updateBrightness(0.5625f);
    sync();
    EXPECT_EQ(panel->itemString(QStringLiteral("XAyatanaLabel")), QStringLiteral("56%"));

    // No virtual time has passed since showPercentage(), so 1499 ms stops one short of the limit
    // and the single millisecond further down reaches 1500.
    scheduler.advance(1499ms);
    sync();
    EXPECT_EQ(panel->itemString(QStringLiteral("XAyatanaLabel")), QStringLiteral("56%"));

    // The sync() above has already brought in the earlier signals, so the count of 1 below can
    // only be the label being cleared.
    panel->forgetSignals();
    scheduler.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return panel->count(QStringLiteral("XAyatanaNewLabel")) == 1; }));
    // value(0) gives an invalid variant if the signal carried nothing, where at(0) would assert.
    EXPECT_EQ(panel->signalsHeard().back().arguments.value(0).toString(), QString());
    EXPECT_EQ(panel->itemString(QStringLiteral("XAyatanaLabel")), QString());
}

TEST_F(StatusMenuOnPanel, SignalsOnlyWhatChanged)
{
    const SetupState ready{true, true, true, SetupState::Displays::available};
    statusItem->updateSetupStatus(ready);
    // Waits for the signals of this first state before forgetting them. One that arrived later
    // would be counted against the silent step below.
    sync();
    panel->forgetSignals();

    // The same state and value again: nothing a panel shows changes.
    statusItem->updateSetupStatus(ready);
    // No value has been given so far, so nullopt repeats what the item already shows.
    statusItem->updateBrightness(std::nullopt);
    sync();
    EXPECT_EQ(panel->signalsHeard().size(), 0);

    // A value: the icon leaves its dimmed look and the tooltip's text
    // changes; title, status and label stay.
    statusItem->updateBrightness(0.25f);
    sync();
    EXPECT_EQ(panel->count(QStringLiteral("NewIcon")), 1);
    EXPECT_EQ(panel->count(QStringLiteral("NewToolTip")), 1);
    EXPECT_EQ(panel->count(QStringLiteral("NewTitle")), 0);
    EXPECT_EQ(panel->count(QStringLiteral("NewStatus")), 0);
    EXPECT_EQ(panel->count(QStringLiteral("XAyatanaNewLabel")), 0);
    // The menu's first entry changed its label, and only that.
    ASSERT_EQ(panel->count(QStringLiteral("ItemsPropertiesUpdated")), 1);
    QList<platform::MenuItemProperties> updated;
    for (const auto& signal : panel->signalsHeard()) {
        if (signal.member == QLatin1String("ItemsPropertiesUpdated")) {
            // The first argument lists the changed entries with their new properties. The
            // assertion above allows one such signal, so the list is filled once.
            signal.arguments.at(0).value<QDBusArgument>() >> updated;
        }
    }
    ASSERT_EQ(updated.size(), 1);
    // Compares the whole map, so any property sent along with the label, even an unchanged one,
    // fails the test.
    EXPECT_EQ(updated.front().properties, (QVariantMap{{QStringLiteral("label"), QStringLiteral("25%")}}));
}

TEST_F(StatusMenuOnPanel, ClicksRunTheEntriesActions)
{
    const int checkSetup = panel->entryId(QStringLiteral("Check Setup\u2026"));
    // 0 is the menu's root and -1 means not found, so a usable entry id is above 0.
    ASSERT_GT(checkSetup, 0);
    const QDBusMessage answer = panel->click(checkSetup);
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    // The answer to a click does not promise that the action has run, so the effect is waited for
    // separately.
    EXPECT_TRUE(waitUntil([this] { return setupShown == 1; }));

    // A disabled entry does nothing, and says so without an error.
    const int percentage = panel->entryId(QStringLiteral("\u2014"));
    ASSERT_GT(percentage, 0);
    EXPECT_EQ(panel->click(percentage).type(), QDBusMessage::ReplyMessage);

    const int quit = panel->entryId(QStringLiteral("Quit Lumeno"));
    ASSERT_GT(quit, 0);
    EXPECT_EQ(panel->click(quit).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitUntil([this] { return application.terminateCount() == 1; }));
    // Still one from the first click: neither the disabled entry nor quitting ran the setup action
    // again.
    EXPECT_EQ(setupShown, 1);
}

// Searches the whole application, since the alerts create their boxes out of the test's reach. A
// box that was dismissed but not yet deleted is hidden and does not count.
std::vector<QMessageBox*> visibleMessageBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// Each click is queued, and a modal alert runs the event loop that takes the
// next one: without care, one group of clicks stacks one alert per click.
TEST_F(StatusMenuOnPanel, AThousandClicksInOneGroupOpenOneAlert)
{
    const int openAtLogin = panel->entryId(QStringLiteral("Open at Login"));
    ASSERT_GT(openAtLogin, 0);
    QList<platform::MenuEvent> clicks;
    for (int i = 0; i < 1000; ++i) {
        clicks.append({openAtLogin, QStringLiteral("clicked"), QDBusVariant(QString()), 0});
    }

    // Runs inside the first alert's modal loop. Work posted once the alert is
    // up runs after every click of the group, which were posted before it.
    std::size_t windowsSeen = 0;
    // The alert's modal loop holds up the code that opened it, so the test cannot simply look
    // afterwards. A timer keeps firing inside that loop and can count the boxes and close them.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (visibleMessageBoxes().empty()) {
            return;
        }
        // Stopped before the count is posted, so that later ticks cannot post a second one.
        poll.stop();
        QMetaObject::invokeMethod(
            &poll,
            [&] {
                const std::vector<QMessageBox*> boxes = visibleMessageBoxes();
                windowsSeen = boxes.size();
                // Answer every one, so that a failure still unwinds.
                for (QMessageBox* box : boxes) {
                    box->reject();
                }
            },
            Qt::QueuedConnection);
    });
    poll.start();

    // All thousand clicks travel in one message. The wait for its answer runs the event loop, so
    // the alert may open, be counted and be dismissed before this call returns.
    const QDBusMessage answer =
        panel->call(panel->menuPath(), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("EventGroup"),
                    {QVariant::fromValue(clicks)});
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    // Both parts are needed: no box is visible before the first alert opens either, and the count
    // alone would not show that the alert has gone.
    ASSERT_TRUE(waitUntil([&] { return windowsSeen > 0 && visibleMessageBoxes().empty(); }));
    EXPECT_EQ(windowsSeen, 1u);
    // Dismissed, and the clicks turned away meanwhile agreed to nothing.
    EXPECT_EQ(loginItems.status(), platform::LoginItemStatus::notRegistered);
}

TEST_F(StatusMenuOnPanel, AHostThatOnlySendsOpenedStillGetsAFreshMenu)
{
    loginItems.setStatus(platform::LoginItemStatus::enabled);
    EXPECT_EQ(panel->menuEvent(0, QStringLiteral("opened")).type(), QDBusMessage::ReplyMessage);
    // The update has run by the time the "opened" event is answered, so the menu read next is
    // already fresh.
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(panel->describeMenu().find("[x] Open at Login"), std::string::npos);
    // Ends this opening, so that the AboutToShow below starts another.
    EXPECT_EQ(panel->menuEvent(0, QStringLiteral("closed")).type(), QDBusMessage::ReplyMessage);

    // A host that announces with AboutToShow and then reports "opened" gets
    // one update per opening, not two.
    ASSERT_TRUE(panel->aboutToShow().has_value());
    panel->menuEvent(0, QStringLiteral("opened"));
    // One from the first "opened" and one from AboutToShow make 2. The "opened" that follows
    // AboutToShow adds none.
    EXPECT_EQ(refreshes, 2);
}

// GLib's own D-Bus tool reads the item as a GTK panel would: what it prints
// proves the marshalling of our nested types to a peer that shares no code
// with us.
TEST_F(StatusMenuOnPanel, GdbusReadsTheLayoutAndTheToolTip)
{
    const auto gdbus = [this](const QStringList& arguments) {
        QProcess gdbus;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // gdbus --session finds its bus through this variable. It is changed for the child only
        // and points at the private bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(bus.address()));
        gdbus.setProcessEnvironment(environment);
        gdbus.start(QStringLiteral("gdbus"), arguments);
        // The item answers from this process, so the event loop has to keep running while gdbus
        // waits. Blocking in waitForFinished() would leave its request unanswered.
        EXPECT_TRUE(waitUntil([&gdbus] { return gdbus.state() == QProcess::NotRunning; }));
        EXPECT_EQ(gdbus.exitCode(), 0) << gdbus.readAllStandardError().toStdString();
        return QString::fromUtf8(gdbus.readAllStandardOutput());
    };
    const QString service = watcher->registrations().back().service;
    // The method's arguments are passed as GVariant text. An empty array does not reveal its
    // element type there, which is why the property list is written "@as []".
    const auto gdbusCall = [&gdbus, &service](const QString& path, const QString& method,
                                              const QStringList& arguments) {
        return gdbus(QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                 service, QStringLiteral("--object-path"), path, QStringLiteral("--method"), method} +
                     arguments);
    };

    // "--" ends the options, so that -1 reaches the method.
    const QString layout = gdbusCall(panel->menuPath(), QStringLiteral("com.canonical.dbusmenu.GetLayout"),
                                     {QStringLiteral("--"), QStringLiteral("0"), QStringLiteral("-1"),
                                      QStringLiteral("@as []")});
    // GVariant text puts a variant's content in angle brackets, so each expected piece checks the
    // type on the wire as well as the value.
    EXPECT_TRUE(layout.contains(QStringLiteral("'children-display': <'submenu'>"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("'label': <'Quit Lumeno'>"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("'shortcut': <[['Control', 'q']]>"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("'toggle-type': <'checkmark'>"))) << layout.toStdString();
    // The same three separators that describeMenu() prints as "---".
    EXPECT_EQ(layout.count(QStringLiteral("'type': <'separator'>")), 3) << layout.toStdString();

    for (const QString& path : {itemPath, panel->menuPath()}) {
        const QString description = gdbus({QStringLiteral("introspect"), QStringLiteral("--session"),
                                            QStringLiteral("--dest"), service, QStringLiteral("--object-path"), path});
        EXPECT_TRUE(description.contains(QStringLiteral("interface org.freedesktop.DBus.Properties")))
            << description.toStdString();
        // One check serves both objects: the item is recognised by its label signal, the menu by
        // its GetLayout method.
        EXPECT_TRUE(description.contains(QStringLiteral("XAyatanaNewLabel")) ||
                    description.contains(QStringLiteral("GetLayout(in  i parentId,")))
            << description.toStdString();
    }

    const QString toolTip = gdbusCall(itemPath, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                      {itemInterface, QStringLiteral("ToolTip")});
    // Get returns a tuple of one variant, hence the outer brackets and the trailing comma. Inside
    // are the icon name, an empty pixmap list printed with its type, the title and the text.
    EXPECT_EQ(toolTip.trimmed(),
              QStringLiteral("(<('lumeno-brightness-disabled-symbolic', @a(iiay) [], 'Lumeno', '\u2014')>,)"));
}

} // namespace
} // namespace lumeno::testing
