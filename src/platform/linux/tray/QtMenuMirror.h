#pragma once

#include <QMenu>
#include <QObject>

#include <map>

class QAction;

namespace lumeno::platform {

class LinuxMenu;
class LinuxMenuItem;

// A QMenu that shows a LinuxMenu: the menu of Qt's own tray icon, and the
// popup for hosts that ask the item to show its menu itself.
class QtMenuMirror final : public QObject {
public:
    QtMenuMirror();
    ~QtMenuMirror() override;
    QtMenuMirror(const QtMenuMirror&) = delete;
    QtMenuMirror& operator=(const QtMenuMirror&) = delete;

    // Not owned: the owner detaches a menu (null) before destroying it.
    void setMenu(LinuxMenu* menu);
    QMenu& widget() { return shown; }

    // The owner forwards the menu's change callbacks here.
    void itemChanged(int id);
    void layoutChanged();

private:
    void rebuild();
    void update(QAction& action, const LinuxMenuItem& item) const;

    LinuxMenu* menu = nullptr;
    QMenu shown;
    // The actions belong to `shown`.
    std::map<int, QAction*> actions;
};

} // namespace lumeno::platform
