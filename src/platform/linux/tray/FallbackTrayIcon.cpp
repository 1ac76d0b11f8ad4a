#include "platform/linux/tray/FallbackTrayIcon.h"

#include "platform/linux/tray/QtMenuMirror.h"
#include "platform/linux/tray/StatusIconRenderer.h"
#include "platform/linux/tray/TrayForeground.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace lumeno::platform {

namespace {

// XEmbed trays ask for their own icon size; these cover the usual ones
// without scaling.
constexpr int traySizes[] = {16, 22, 24, 32, 48};

} // namespace

FallbackTrayIcon::FallbackTrayIcon(QtMenuMirror& menu, const StatusIconRenderer& renderer)
    : menu(menu), renderer(renderer)
{
    tray.setContextMenu(&menu.widget());
    // A left click opens the menu too: the item has nothing else to do.
    connect(&tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            this->menu.widget().popup(QCursor::pos());
        }
    });
}

FallbackTrayIcon::~FallbackTrayIcon()
{
    tray.hide();
    tray.setContextMenu(nullptr);
}

void FallbackTrayIcon::setAppearance(const StatusItemAppearance& appearance)
{
    if (appearance.iconName != iconName) {
        iconName = appearance.iconName;
        // The tray's own icon colour where it publishes one; otherwise the
        // form that reads on light and dark trays.
        const std::optional<QColor> foreground = publishedTrayForeground();
        QIcon icon;
        for (const int size : traySizes) {
            icon.addPixmap(QPixmap::fromImage(renderer.image(iconName, size, foreground)));
        }
        tray.setIcon(icon);
    }
    QString toolTip = appearance.toolTip.title;
    const QString& value = appearance.label.isEmpty() ? appearance.toolTip.text : appearance.label;
    if (!value.isEmpty()) {
        toolTip += QLatin1Char('\n') + value;
    }
    tray.setToolTip(toolTip);
    tray.show();
}

} // namespace lumeno::platform
