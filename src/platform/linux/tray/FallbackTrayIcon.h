#pragma once

#include "platform/linux/tray/StatusItemAppearance.h"

#include <QObject>
#include <QSystemTrayIcon>

namespace lumeno::platform {

class BundledIcons;
class QtMenuMirror;

// The status item in an XEmbed system tray, through Qt's own tray icon, for
// desktops whose panel has no StatusNotifierWatcher. Such trays draw no text
// beside the icon, so the percentage shows in the tooltip only.
class FallbackTrayIcon final : public QObject {
    Q_OBJECT

public:
    // `menu` and `icons` must outlive the tray icon.
    FallbackTrayIcon(QtMenuMirror& menu, const BundledIcons& icons);
    ~FallbackTrayIcon() override;
    FallbackTrayIcon(const FallbackTrayIcon&) = delete;
    FallbackTrayIcon& operator=(const FallbackTrayIcon&) = delete;

    void setAppearance(const StatusItemAppearance& appearance);

private:
    QtMenuMirror& menu;
    const BundledIcons& icons;
    QSystemTrayIcon tray;
    QString iconName;
};

} // namespace lumeno::platform
