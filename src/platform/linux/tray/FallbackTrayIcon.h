#pragma once

#include "platform/linux/tray/StatusItemAppearance.h"

#include <QObject>
#include <QSystemTrayIcon>

namespace lumeno::platform {

class QtMenuMirror;
class StatusIconRenderer;

// The status item in an XEmbed system tray, through Qt's own tray icon, for
// desktops whose panel has no StatusNotifierWatcher. Such trays draw no text
// beside the icon, so the percentage shows in the tooltip only. They do not
// recolour icons either: the icon takes the colour the tray publishes for
// its icons, or else the form that reads on light and dark trays.
class FallbackTrayIcon final : public QObject {
public:
    // `menu` and `renderer` must outlive the tray icon.
    FallbackTrayIcon(QtMenuMirror& menu, const StatusIconRenderer& renderer);
    ~FallbackTrayIcon() override;
    FallbackTrayIcon(const FallbackTrayIcon&) = delete;
    FallbackTrayIcon& operator=(const FallbackTrayIcon&) = delete;

    void setAppearance(const StatusItemAppearance& appearance);

private:
    QtMenuMirror& menu;
    const StatusIconRenderer& renderer;
    QSystemTrayIcon tray;
    QString iconName;
};

} // namespace lumeno::platform
