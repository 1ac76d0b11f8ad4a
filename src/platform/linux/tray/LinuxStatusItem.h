#pragma once

#include "platform/linux/tray/LinuxStatusButton.h"
#include "platform/linux/tray/QtMenuMirror.h"
#include "platform/linux/tray/StatusIconRenderer.h"
#include "platform/linux/tray/StatusItemAppearance.h"
#include "platform/Logging.h"
#include "platform/StatusBar.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

namespace lumeno::platform {

class BundledIcons;
class FallbackTrayIcon;
class LinuxMenu;
class SessionConnection;

// The status item on a Linux desktop: a StatusNotifierItem with its dbusmenu
// for panels that have a watcher, Qt's XEmbed tray icon for those that do
// not, and nothing (but a line in the log) where there is neither. It moves
// to the watcher as soon as one appears, and to a new session bus when the
// one it was on comes back.
class LinuxStatusItem final : public StatusItem {
public:
    struct Names {
        // The item's own well-known bus name.
        QString serviceName;
        // StatusNotifierItem Id: stable, so that panels remember the item.
        QString id;
        // The widest label, as the labels are written.
        QString labelGuide;
    };

    // `icons` must outlive the item.
    LinuxStatusItem(QDBusConnection connection, const Names& names, const BundledIcons& icons, Logger logger,
                    double length);
    ~LinuxStatusItem() override;
    LinuxStatusItem(const LinuxStatusItem&) = delete;
    LinuxStatusItem& operator=(const LinuxStatusItem&) = delete;

    void setLength(double length) override { itemLength = length; }
    double length() const override { return itemLength; }
    StatusButton* button() override { return &statusButton; }
    // Menus made by another platform cannot be shown here and are refused.
    void setMenu(std::unique_ptr<Menu> menu) override;
    // False once it is clear that neither a StatusNotifierWatcher nor an
    // XEmbed tray is there to show the item.
    bool isVisible() const override;

    // What panels are shown now.
    const StatusItemAppearance& appearance() const;
    // Whether Qt's tray icon stands in for a missing watcher.
    bool usesFallback() const { return fallback != nullptr; }

    // Puts the item on each new connection of `session`.
    void follow(const SessionConnection& session);

private:
    struct OnBus;

    void putOnBus(QDBusConnection connection);
    StatusItemAppearance currentAppearance();
    void scheduleRefresh();
    void refresh();
    void watcherRegistration(bool registered);

    StatusIconRenderer renderer;
    Logger logger;
    Names names;
    QString iconThemePath;
    double itemLength;
    LinuxStatusButton statusButton;
    std::unique_ptr<LinuxMenu> menu;
    QtMenuMirror mirror;
    std::unique_ptr<FallbackTrayIcon> fallback;
    bool refreshScheduled = false;
    // What queued refreshes and the session bus's news are delivered to;
    // they end with the item.
    QObject receiver;
    // Last: the item leaves the panel before anything it shows goes away.
    std::unique_ptr<OnBus> onBus;
};

} // namespace lumeno::platform
