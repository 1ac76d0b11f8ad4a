#pragma once

#include "platform/linux/tray/DBusMenuExporter.h"
#include "platform/linux/tray/LinuxStatusButton.h"
#include "platform/linux/tray/QtMenuMirror.h"
#include "platform/linux/tray/StatusIconRenderer.h"
#include "platform/linux/tray/StatusNotifierObject.h"
#include "platform/linux/tray/StatusNotifierRegistration.h"
#include "platform/Logging.h"
#include "platform/StatusBar.h"

#include <QDBusConnection>

#include <memory>

namespace lumeno::platform {

class BundledIcons;
class FallbackTrayIcon;
class LinuxMenu;

// The status item on a Linux desktop: a StatusNotifierItem with its dbusmenu
// for panels that have a watcher, Qt's XEmbed tray icon for those that do
// not, and nothing (but a line in the log) where there is neither. It moves
// to the watcher as soon as one appears.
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
    const StatusItemAppearance& appearance() const { return notifier.appearance(); }
    // Whether Qt's tray icon stands in for a missing watcher.
    bool usesFallback() const { return fallback != nullptr; }

private:
    StatusItemAppearance currentAppearance();
    void scheduleRefresh();
    void refresh();
    void watcherRegistration(bool registered);

    StatusIconRenderer renderer;
    Logger logger;
    QString labelGuide;
    double itemLength;
    LinuxStatusButton statusButton;
    std::unique_ptr<LinuxMenu> menu;
    QtMenuMirror mirror;
    DBusMenuExporter exporter;
    StatusNotifierObject notifier;
    std::unique_ptr<FallbackTrayIcon> fallback;
    bool refreshScheduled = false;
    // Last: the item leaves the panel before anything it shows goes away.
    StatusNotifierRegistration registration;
};

} // namespace lumeno::platform
