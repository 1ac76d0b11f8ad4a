#pragma once

#include "platform/BuildSettings.h"
#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/AboutDialogPanel.h"
#include "platform/linux/widgets/ApplicationIcon.h"
#include "platform/linux/widgets/DesktopWidgets.h"
#include "platform/linux/widgets/MessageBoxAlerts.h"

#include <QApplication>

namespace lumeno::platform {

class Workspace;

// The setup window, alerts and the About panel.
class WidgetsFacilities {
public:
    // The About panel's links open through `workspace`; both it and `fonts`
    // must outlive these.
    WidgetsFacilities(const FacilityContext& context, Workspace& workspace, const QtFonts& fonts)
        : widgets(fonts),
          aboutPanel(workspace, fonts, Logger(*context.desktop.logSink, build::bundleIdentifier, "about"),
                     build::version)
    {
        QApplication::setWindowIcon(applicationIcon(context.desktop.bundle));
    }

    DesktopWidgets widgets;
    MessageBoxAlerts alerts;
    AboutDialogPanel aboutPanel;
};

} // namespace lumeno::platform
