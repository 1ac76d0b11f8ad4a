/*
 * Builds the tray's status bar from the shared context and has it follow the session connection,
 * while the menus and images need nothing from outside.
 */
#pragma once

#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/tray/LinuxImages.h"
#include "platform/linux/tray/LinuxMenus.h"
#include "platform/linux/tray/LinuxStatusBar.h"

namespace lumeno::platform {

// The status item in the tray, its menu and its icons.
class TrayFacilities {
public:
    explicit TrayFacilities(const FacilityContext& context)
        : statusBar(context.sessionBus, context.desktop.bundle, *context.desktop.logSink,
                    QString::fromStdString(context.desktop.percentFormatter.percentText(1.0)))
    {
        // Done in the body because the bar must be fully built first.
        statusBar.follow(context.session);
    }

    LinuxStatusBar statusBar;
    LinuxMenus menus;
    LinuxImages images;
};

} // namespace lumeno::platform
