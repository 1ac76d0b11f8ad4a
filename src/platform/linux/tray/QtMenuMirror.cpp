#include "platform/linux/tray/QtMenuMirror.h"

#include "platform/linux/tray/LinuxMenu.h"

#include <QAction>
#include <QKeySequence>

namespace lumeno::platform {

namespace {

// QMenu reads a single ampersand as the mark of an access key.
QString actionText(const std::string& title)
{
    return QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

QtMenuMirror::QtMenuMirror()
{
    // The program's update runs before the menu shows, as with dbusmenu hosts.
    connect(&shown, &QMenu::aboutToShow, this, [this] {
        if (menu != nullptr) {
            menu->prepareToShow();
        }
    });
}

QtMenuMirror::~QtMenuMirror() = default;

void QtMenuMirror::setMenu(LinuxMenu* value)
{
    menu = value;
    rebuild();
}

void QtMenuMirror::itemChanged(int id)
{
    const auto found = actions.find(id);
    if (found == actions.end() || menu == nullptr) {
        return;
    }
    if (const std::shared_ptr<LinuxMenuItem> item = menu->find(id)) {
        update(*found->second, *item);
    }
}

void QtMenuMirror::layoutChanged()
{
    rebuild();
}

void QtMenuMirror::rebuild()
{
    shown.clear();
    actions.clear();
    if (menu == nullptr) {
        return;
    }
    for (const auto& item : menu->entries()) {
        if (item->isSeparator()) {
            shown.addSeparator();
            continue;
        }
        QAction* action = shown.addAction(QString());
        std::weak_ptr<LinuxMenuItem> weakItem = item;
        connect(action, &QAction::triggered, this, [this, weakItem] {
            // After the menu has closed, like a click from a panel; the entry
            // stays alive until its action has run.
            if (auto chosen = weakItem.lock()) {
                QMetaObject::invokeMethod(this, [chosen] { chosen->performAction(); }, Qt::QueuedConnection);
            }
        });
        actions.emplace(item->id(), action);
        update(*action, *item);
    }
}

void QtMenuMirror::update(QAction& action, const LinuxMenuItem& item) const
{
    action.setText(actionText(item.title()));
    action.setEnabled(menu->isShownEnabled(item));
    action.setCheckable(item.isCheckable());
    action.setChecked(item.isChecked());
    if (item.keyEquivalent().empty()) {
        action.setShortcut(QKeySequence());
    } else {
        // Only a hint: the menu is the program's only window, so the shortcut
        // has nothing to act in.
        action.setShortcut(
            QKeySequence(QStringLiteral("Ctrl+%1").arg(QString::fromStdString(item.keyEquivalent()).toUpper())));
        action.setShortcutContext(Qt::WidgetShortcut);
        action.setShortcutVisibleInContextMenu(true);
    }
}

} // namespace lumeno::platform
