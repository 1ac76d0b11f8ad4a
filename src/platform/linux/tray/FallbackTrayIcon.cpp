#include "platform/linux/tray/FallbackTrayIcon.h"

#include "platform/linux/tray/BundledIcons.h"
#include "platform/linux/tray/QtMenuMirror.h"

#include <QCursor>
#include <QIcon>

namespace lumeno::platform {

FallbackTrayIcon::FallbackTrayIcon(QtMenuMirror& menu, const BundledIcons& icons) : menu(menu), icons(icons)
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
        tray.setIcon(QIcon(icons.filePath(iconName)));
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
