// The QMenu behind Qt's tray icon shows the same menu as panels get over
// dbusmenu, updates it before it opens, and runs a chosen entry after the
// menu has closed.
#include "platform/linux/tray/LinuxMenu.h"
#include "platform/linux/tray/LinuxMenus.h"
#include "platform/linux/tray/QtMenuMirror.h"
#include "WaitUntil.h"

#include <QAction>

#include <gtest/gtest.h>

namespace lumeno::testing {
namespace {

class RenamingDelegate final : public platform::MenuDelegate {
public:
    void menuNeedsUpdate(platform::Menu&) override
    {
        ++updates;
        if (item) {
            item->setTitle("Renamed");
        }
    }
    std::shared_ptr<platform::MenuItem> item;
    int updates = 0;
};

TEST(QtMenuMirror, ShowsTheMenuAndRunsChosenEntriesAfterwards)
{
    platform::LinuxMenus menus;
    std::unique_ptr<platform::Menu> owned = menus.makeMenu();
    auto& menu = dynamic_cast<platform::LinuxMenu&>(*owned);
    platform::QtMenuMirror mirror;
    menu.onItemChanged = [&mirror](int id) { mirror.itemChanged(id); };
    menu.onLayoutChanged = [&mirror] { mirror.layoutChanged(); };
    mirror.setMenu(&menu);

    int chosen = 0;
    auto open = menus.makeItem("Open & Close", "q");
    open->setAction([&chosen] { ++chosen; });
    menu.addItem(open);
    menu.addSeparator();
    auto idle = menus.makeItem("Idle", "");
    menu.addItem(idle);
    idle->setChecked(true);
    RenamingDelegate delegate;
    delegate.item = idle;
    menu.setDelegate(&delegate);

    const QList<QAction*> actions = mirror.widget().actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open && Close"));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(actions[1]->isSeparator());
    // Automatic enabling: an entry without an action cannot be chosen.
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[2]->isCheckable());
    EXPECT_TRUE(actions[2]->isChecked());

    Q_EMIT mirror.widget().aboutToShow();
    EXPECT_EQ(delegate.updates, 1);
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Renamed"));

    actions[0]->trigger();
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(waitUntil([&chosen] { return chosen == 1; }));

    mirror.setMenu(nullptr);
    EXPECT_TRUE(mirror.widget().actions().isEmpty());
}

} // namespace
} // namespace lumeno::testing
