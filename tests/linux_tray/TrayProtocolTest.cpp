// The tray's D-Bus faces on their own: a small menu on a status item, and
// what panels (and peers that are not panels) can do to it.
#include "TrayFixture.h"

#include "platform/linux/tray/LinuxStatusItem.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace lumeno::testing {
namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

class TrayProtocol : public TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        startWatcher();
        item = statusBar.makeStatusItem(platform::squareStatusItemLength);
        item->setMenu(makeMenu());
        ASSERT_NO_FATAL_FAILURE(connectPanel());
    }

    // "Open" with an action, a separator and "Idle" without one.
    std::unique_ptr<platform::Menu> makeMenu()
    {
        std::unique_ptr<platform::Menu> menu = menus.makeMenu();
        open = menus.makeItem("Open", "");
        open->setAction([this] { ++opened; });
        menu->addItem(open);
        menu->addSeparator();
        menu->addItem(menus.makeItem("Idle", ""));
        return menu;
    }

    platform::LinuxStatusItem& linuxItem() { return dynamic_cast<platform::LinuxStatusItem&>(*item); }

    std::unique_ptr<platform::StatusItem> item;
    std::shared_ptr<platform::MenuItem> open;
    int opened = 0;
};

// Any peer may call; a call that makes no sense gets a D-Bus error naming
// the problem, and the item goes on as before. QtDBus itself refuses what
// the interfaces do not describe (a wrong signature, an unknown method or
// property); Lumeno refuses ids and names its menu does not have.
TEST_F(TrayProtocol, AnswersNonsenseWithErrors)
{
    const int openId = panel->entryId(QStringLiteral("Open"));
    ASSERT_GT(openId, 0);
    const QString menuPath = panel->menuPath();
    const QDBusVariant noData(QString{});
    enum class RefusedBy { qt, lumeno };
    struct Case {
        const char* what;
        QString path;
        QString interface;
        QString method;
        QList<QVariant> arguments;
        QDBusError::ErrorType error;
        RefusedBy refusedBy;
    };
    const Case cases[] = {
        {"layout with a text for the parent", menuPath, menuInterface, "GetLayout",
         {QStringLiteral("0"), -1, QStringList()}, QDBusError::UnknownMethod, RefusedBy::qt},
        {"layout below an entry that never was", menuPath, menuInterface, "GetLayout", {4242, -1, QStringList()},
         QDBusError::InvalidArgs, RefusedBy::lumeno},
        {"property of an entry that never was", menuPath, menuInterface, "GetProperty",
         {4242, QStringLiteral("label")}, QDBusError::InvalidArgs, RefusedBy::lumeno},
        {"property an entry does not have", menuPath, menuInterface, "GetProperty",
         {openId, QStringLiteral("colour")}, QDBusError::InvalidArgs, RefusedBy::lumeno},
        {"click on an entry that never was", menuPath, menuInterface, "Event",
         {4242, QStringLiteral("clicked"), QVariant::fromValue(noData), 0u}, QDBusError::InvalidArgs,
         RefusedBy::lumeno},
        {"event without its data", menuPath, menuInterface, "Event", {openId, QStringLiteral("clicked")},
         QDBusError::UnknownMethod, RefusedBy::qt},
        {"about-to-show with a boolean", menuPath, menuInterface, "AboutToShow", {true}, QDBusError::UnknownMethod,
         RefusedBy::qt},
        {"about-to-show of an entry that never was", menuPath, menuInterface, "AboutToShow", {4242},
         QDBusError::InvalidArgs, RefusedBy::lumeno},
        {"group of ids as texts", menuPath, menuInterface, "AboutToShowGroup", {QStringList{QStringLiteral("0")}},
         QDBusError::UnknownMethod, RefusedBy::qt},
        {"a method the menu does not have", menuPath, menuInterface, "Explode", {}, QDBusError::UnknownMethod,
         RefusedBy::qt},
        {"writing the menu's version", menuPath, propertiesInterface, "Set",
         {menuInterface, QStringLiteral("Version"), QVariant::fromValue(QDBusVariant(7u))},
         QDBusError::PropertyReadOnly, RefusedBy::qt},
        {"activation with texts", itemPath, itemInterface, "Activate", {QStringLiteral("1"), QStringLiteral("2")},
         QDBusError::UnknownMethod, RefusedBy::qt},
        {"scroll without orientation", itemPath, itemInterface, "Scroll", {3}, QDBusError::UnknownMethod,
         RefusedBy::qt},
        {"an item property that does not exist", itemPath, propertiesInterface, "Get",
         {itemInterface, QStringLiteral("Colour")}, QDBusError::UnknownProperty, RefusedBy::qt},
        {"an item property of another interface", itemPath, propertiesInterface, "Get",
         {QStringLiteral("org.example.Other"), QStringLiteral("Title")}, QDBusError::UnknownInterface,
         RefusedBy::qt},
        {"writing the item's title", itemPath, propertiesInterface, "Set",
         {itemInterface, QStringLiteral("Title"), QVariant::fromValue(QDBusVariant(QStringLiteral("x")))},
         QDBusError::PropertyReadOnly, RefusedBy::qt},
        {"a method of an interface the item does not have", itemPath, QStringLiteral("org.example.Other"), "Do", {},
         QDBusError::UnknownInterface, RefusedBy::qt},
        {"a method the object has but does not export", itemPath, itemInterface, "setAppearance", {},
         QDBusError::UnknownMethod, RefusedBy::qt},
    };
    std::size_t refusedByLumeno = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDBusMessage answer = panel->call(c.path, c.interface, c.method, c.arguments);
        ASSERT_EQ(answer.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(answer.errorName(), QDBusError::errorString(c.error)) << answer.errorMessage().toStdString();
        EXPECT_FALSE(answer.errorMessage().isEmpty());
        refusedByLumeno += c.refusedBy == RefusedBy::lumeno ? 1 : 0;
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(panel->describeMenu(), "Open\n---\nIdle (disabled)\n");
    // A peer that keeps getting it wrong does not fill the log.
    std::size_t refusals = 0;
    for (const auto& line : log.lines()) {
        if (line.message.starts_with("Refused a status")) {
            ++refusals;
            EXPECT_EQ(line.level, platform::LogLevel::debug) << line.message;
        }
    }
    EXPECT_EQ(refusals, refusedByLumeno);
}

// Hosts read each property with the D-Bus type the interface gives it, and
// some (waybar, GNOME's extension) introspect the objects first.
TEST_F(TrayProtocol, PropertiesTravelWithTheirInterfaceTypes)
{
    struct Case {
        QString path;
        QString interface;
        QString property;
        const char* signature;
    };
    const QString menuPath = panel->menuPath();
    const Case cases[] = {
        {itemPath, itemInterface, QStringLiteral("Menu"), "o"},
        {itemPath, itemInterface, QStringLiteral("WindowId"), "i"},
        {itemPath, itemInterface, QStringLiteral("ItemIsMenu"), "b"},
        {itemPath, itemInterface, QStringLiteral("IconPixmap"), "a(iiay)"},
        {itemPath, itemInterface, QStringLiteral("OverlayIconPixmap"), "a(iiay)"},
        {itemPath, itemInterface, QStringLiteral("ToolTip"), "(sa(iiay)ss)"},
        {itemPath, itemInterface, QStringLiteral("XAyatanaLabelGuide"), "s"},
        {menuPath, menuInterface, QStringLiteral("Version"), "u"},
        {menuPath, menuInterface, QStringLiteral("IconThemePath"), "as"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property.toStdString());
        const QDBusMessage answer = panel->call(c.path, propertiesInterface, QStringLiteral("Get"),
                                                {c.interface, c.property});
        ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        // The variant's own signature, as the bus carried it.
        EXPECT_EQ(answer.signature(), QStringLiteral("v"));
        const QVariant value = answer.arguments().at(0).value<QDBusVariant>().variant();
        const QString carried = value.canConvert<QDBusArgument>()
                                    ? value.value<QDBusArgument>().currentSignature()
                                    : QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
        EXPECT_EQ(carried, QString::fromLatin1(c.signature));
    }

    const auto introspect = [this](const QString& path) {
        const QDBusMessage answer = panel->call(path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                QStringLiteral("Introspect"));
        return answer.arguments().value(0).toString();
    };
    const QString item = introspect(itemPath);
    EXPECT_TRUE(item.contains(QStringLiteral("<interface name=\"org.kde.StatusNotifierItem\">"))) << item.toStdString();
    EXPECT_TRUE(item.contains(QStringLiteral("<signal name=\"XAyatanaNewLabel\">")));
    const QString menu = introspect(menuPath);
    EXPECT_TRUE(menu.contains(QStringLiteral("<interface name=\"com.canonical.dbusmenu\">"))) << menu.toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("type=\"(ia{sv}av)\"")));
    // Nothing of the objects' own C++ face.
    EXPECT_FALSE(item.contains(QStringLiteral("setAppearance")));
    EXPECT_FALSE(menu.contains(QStringLiteral("setMenu")));
}

TEST_F(TrayProtocol, EventGroupsReportTheIdsThatAreGone)
{
    const int openId = panel->entryId(QStringLiteral("Open"));
    const auto events = [](const QList<int>& ids) {
        QList<platform::MenuEvent> list;
        for (const int id : ids) {
            list.append({id, QStringLiteral("clicked"), QDBusVariant(QString()), 0});
        }
        return QVariant::fromValue(list);
    };
    const QDBusMessage mixed =
        panel->call(panel->menuPath(), menuInterface, QStringLiteral("EventGroup"), {events({openId, 4242})});
    ASSERT_EQ(mixed.type(), QDBusMessage::ReplyMessage) << mixed.errorMessage().toStdString();
    QList<int> idErrors;
    mixed.arguments().at(0).value<QDBusArgument>() >> idErrors;
    EXPECT_EQ(idErrors, QList<int>{4242});
    EXPECT_TRUE(waitUntil([this] { return opened == 1; }));

    const QDBusMessage allGone =
        panel->call(panel->menuPath(), menuInterface, QStringLiteral("EventGroup"), {events({4242, 4343})});
    EXPECT_EQ(allGone.type(), QDBusMessage::ErrorMessage);

    const QDBusMessage group = panel->call(panel->menuPath(), menuInterface, QStringLiteral("AboutToShowGroup"),
                                           {QVariant::fromValue(QList<int>{0, 4242})});
    ASSERT_EQ(group.type(), QDBusMessage::ReplyMessage) << group.errorMessage().toStdString();
    QList<int> groupErrors;
    group.arguments().at(1).value<QDBusArgument>() >> groupErrors;
    EXPECT_EQ(groupErrors, QList<int>{4242});
}

TEST_F(TrayProtocol, AReplacedMenuLeavesNoStaleEntries)
{
    const int oldOpen = panel->entryId(QStringLiteral("Open"));
    const QDBusMessage before = panel->call(panel->menuPath(), menuInterface, QStringLiteral("GetLayout"),
                                            {0, 0, QStringList()});
    const uint oldRevision = before.arguments().value(0).toUInt();
    panel->forgetSignals();

    item->setMenu(makeMenu());
    ASSERT_TRUE(waitUntil([this] { return panel->count(QStringLiteral("LayoutUpdated")) == 1; }));
    EXPECT_GT(panel->signalsHeard().back().arguments.value(0).toUInt(), oldRevision);

    EXPECT_EQ(panel->click(oldOpen).type(), QDBusMessage::ErrorMessage);
    const QDBusMessage removed = panel->call(panel->menuPath(), menuInterface, QStringLiteral("GetProperty"),
                                             {oldOpen, QStringLiteral("label")});
    EXPECT_EQ(removed.type(), QDBusMessage::ErrorMessage);
    // A group read leaves the id out instead of failing the whole call.
    const QDBusMessage group = panel->call(panel->menuPath(), menuInterface, QStringLiteral("GetGroupProperties"),
                                           {QVariant::fromValue(QList<int>{oldOpen}), QStringList()});
    ASSERT_EQ(group.type(), QDBusMessage::ReplyMessage);
    QList<platform::MenuItemProperties> properties;
    group.arguments().at(0).value<QDBusArgument>() >> properties;
    EXPECT_TRUE(properties.isEmpty());

    const int newOpen = panel->entryId(QStringLiteral("Open"));
    EXPECT_NE(newOpen, oldOpen);
    EXPECT_EQ(panel->click(newOpen).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitUntil([this] { return opened == 1; }));
}

// Quit ends with the coordinator dropping the status item: from inside the
// entry's own action, which must not pull the menu from under the call.
TEST_F(TrayProtocol, AnActionMayDestroyTheItemThatRunsIt)
{
    open->setAction([this] {
        item.reset();
        open.reset();
        ++opened;
    });
    const QDBusMessage answer = panel->click(panel->entryId(QStringLiteral("Open")));
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([this] { return opened == 1; }));
    // The item is gone from the bus with its owner.
    EXPECT_EQ(panel->call(itemPath, propertiesInterface, QStringLiteral("GetAll"), {itemInterface}).type(),
              QDBusMessage::ErrorMessage);
}

TEST_F(TrayProtocol, LabelsKeepTheirUnderscoresAndEntriesTheirCheckBox)
{
    open->setTitle("Brightness_Sync");
    open->setKeyEquivalent("q");
    open->setChecked(true);
    panel->aboutToShow();
    EXPECT_EQ(panel->describeMenu(), "[x] Brightness__Sync <Control+q>\n---\nIdle (disabled)\n");
    open->setChecked(false);
    open->setKeyEquivalent("");
    panel->forgetSignals();
    panel->aboutToShow();
    EXPECT_EQ(panel->describeMenu(), "[ ] Brightness__Sync\n---\nIdle (disabled)\n");
    // The shortcut that went is announced as removed.
    bool shortcutRemoved = false;
    for (const auto& signal : panel->signalsHeard()) {
        if (signal.member == QLatin1String("ItemsPropertiesUpdated")) {
            QList<platform::MenuItemRemovedProperties> removed;
            signal.arguments.at(1).value<QDBusArgument>() >> removed;
            shortcutRemoved = shortcutRemoved || (!removed.isEmpty() && removed.front().names.contains("shortcut"));
        }
    }
    EXPECT_TRUE(shortcutRemoved);
}

TEST_F(TrayProtocol, RegistersAgainWhenTheWatcherRestarts)
{
    const QString service = watcher->registrations().back().service;
    // Registered under the unique name, which every host follows by its
    // owner alone.
    EXPECT_EQ(service, lumenoBus.baseService());
    EXPECT_TRUE(waitUntil([this] { return !linuxItem().usesFallback(); }));

    stopWatcher();
    // Without a watcher Qt's tray icon stands in.
    EXPECT_TRUE(waitUntil([this] { return linuxItem().usesFallback(); }));
    EXPECT_TRUE(logged("No StatusNotifierWatcher"));

    startWatcher();
    ASSERT_TRUE(waitUntil([this] { return !watcher->registrations().isEmpty(); }));
    EXPECT_EQ(watcher->registrations().back().service, service);
    EXPECT_TRUE(waitUntil([this] { return !linuxItem().usesFallback(); }));
    // The new panel reads the same item.
    PanelHost restarted(panelBus, service);
    EXPECT_EQ(restarted.describeMenu(), "Open\n---\nIdle (disabled)\n");
}

// A host that drops the item while both still run (GNOME's AppIndicator
// extension when it loses a race at registration) gets it again; the notice
// is logged once, and leavings of other items change nothing.
TEST_F(TrayProtocol, RegistersAgainWhenTheWatcherDropsTheItem)
{
    const QString unique = lumenoBus.baseService();
    struct Case {
        QString announced;
        bool ours;
    };
    const Case cases[] = {
        {QStringLiteral(":1.9999/StatusNotifierItem"), false},
        {unique + QStringLiteral("@/StatusNotifierItem"), true},
        {QStringLiteral("org.kde.StatusNotifierItem-1-1"), false},
        {unique + QStringLiteral("/StatusNotifierItem"), true},
        {unique, true},
    };
    for (const Case& drop : cases) {
        SCOPED_TRACE(drop.announced.toStdString());
        const qsizetype before = watcher->registrations().size();
        watcher->announceUnregistered(drop.announced);
        // Our own drop, announced after theirs, marks when theirs was seen.
        if (!drop.ours) {
            watcher->announceUnregistered(unique);
        }
        ASSERT_TRUE(waitUntil([&] { return watcher->registrations().size() > before; }));
        // A call answered after both announcements were handled: a second
        // registration would have come before its answer.
        panel->itemProperties();
        EXPECT_EQ(watcher->registrations().size(), before + 1);
        EXPECT_EQ(watcher->registrations().back().service, unique);
        // Keeps a drop budget of its own per case: a fresh watcher.
        stopWatcher();
        startWatcher();
        ASSERT_TRUE(waitUntil([&] { return !watcher->registrations().isEmpty(); }));
    }
    // Once for each watcher that dropped it.
    EXPECT_EQ(timesLogged("dropped"), static_cast<int>(std::size(cases)));
    // Back with the last watcher once it has answered.
    EXPECT_TRUE(waitUntil([this] { return !linuxItem().usesFallback(); }));
}

TEST_F(TrayProtocol, AWatcherThatKeepsDroppingTheItemIsNotAskedForever)
{
    const QString unique = lumenoBus.baseService();
    for (int drop = 0; drop < 3; ++drop) {
        const qsizetype before = watcher->registrations().size();
        watcher->announceUnregistered(unique);
        ASSERT_TRUE(waitUntil([&] { return watcher->registrations().size() > before; })) << drop;
    }
    EXPECT_EQ(timesLogged("dropped"), 1);
    const qsizetype asked = watcher->registrations().size();
    watcher->announceUnregistered(unique);
    ASSERT_TRUE(waitUntil([this] { return logged("keeps dropping"); }));
    EXPECT_EQ(watcher->registrations().size(), asked);
    // Dropped for good: Qt's tray icon stands in.
    EXPECT_TRUE(linuxItem().usesFallback());
}

class TrayWithoutWatcher : public TrayFixture {};

TEST_F(TrayWithoutWatcher, FallsBackUntilAWatcherAppears)
{
    std::unique_ptr<platform::StatusItem> item = statusBar.makeStatusItem(platform::squareStatusItemLength);
    auto& linuxItem = dynamic_cast<platform::LinuxStatusItem&>(*item);
    EXPECT_TRUE(item->isVisible()) << "until the bus has answered, the item counts as shown";
    ASSERT_TRUE(waitUntil([&linuxItem] { return linuxItem.usesFallback(); }));
    // Headless there is no system tray either: the program learns that the
    // item cannot be seen, and Lumeno says how to reach its menu.
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(logged("Launch Lumeno again to open its menu in a window"));

    startWatcher();
    ASSERT_NO_FATAL_FAILURE(connectPanel());
    EXPECT_TRUE(waitUntil([&linuxItem] { return !linuxItem.usesFallback(); }));
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(panel->itemString(QStringLiteral("Category")), QStringLiteral("Hardware"));
    // It was never in a system tray, so it does not move from one.
    EXPECT_TRUE(logged("A StatusNotifierWatcher appeared; the status item shows in it."));
    EXPECT_FALSE(logged("moves from the system tray"));
}

TEST_F(TrayWithoutWatcher, AWatcherThatRefusesLeavesTheFallback)
{
    startWatcher();
    watcher->setRefusing(true);
    std::unique_ptr<platform::StatusItem> item = statusBar.makeStatusItem(platform::squareStatusItemLength);
    auto& linuxItem = dynamic_cast<platform::LinuxStatusItem&>(*item);
    EXPECT_TRUE(waitUntil([&linuxItem] { return linuxItem.usesFallback(); }));
    EXPECT_TRUE(logged("refused the status item"));
}

// Two panels at once (say, a second host on its own connection): both read
// the same item and hear the same changes.
TEST_F(TrayProtocol, TwoPanelsSeeTheSameItem)
{
    QDBusConnection otherBus = bus.connect(QStringLiteral("other-panel"));
    PanelHost other(otherBus, watcher->registrations().back().service);
    EXPECT_EQ(other.describeMenu(), panel->describeMenu());
    item->button()->setToolTip("Lumeno: Ready");
    ASSERT_TRUE(waitUntil([&] {
        return other.count(QStringLiteral("NewToolTip")) == 1 && panel->count(QStringLiteral("NewToolTip")) == 1;
    }));
}

} // namespace
} // namespace lumeno::testing
