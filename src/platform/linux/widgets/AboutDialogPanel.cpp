/*
 * Keeps one dialog and puts the current contents into it on each request, without waiting for it
 * to close. A link chosen there comes back to openLink, which hands it to the workspace and logs a
 * failure.
 */
#include "platform/linux/widgets/AboutDialogPanel.h"

#include "platform/Workspace.h"

#include <QApplication>

namespace lumeno::platform {

AboutDialogPanel::AboutDialogPanel(Workspace& workspace, const QtFonts& fonts, Logger logger, std::string version)
    : workspace(workspace), fonts(fonts), logger(std::move(logger)), version(std::move(version))
{
}

void AboutDialogPanel::openLink(const std::string& address)
{
    if (!workspace.openURL(address)) {
        logger.error("Could not open " + address + " from the About panel.");
    }
}

void AboutDialogPanel::orderFrontStandardAboutPanel(const AboutPanelOptions& options)
{
    if (!openDialog) {
        // The callback may hold this, because the panel owns the dialog and so outlives it.
        openDialog = std::make_unique<AboutDialog>(fonts, [this](const std::string& address) { openLink(address); });
    }
    openDialog->setContents(AboutContents{
        .applicationName = options.applicationName ? QString::fromStdString(*options.applicationName)
                                                   : QApplication::applicationDisplayName(),
        .version = QString::fromStdString(version),
        .icon = QApplication::windowIcon(),
        .credits = options.credits.value_or(AttributedText{}),
    });
    // For a dialog that is already visible show changes nothing, so raise and activateWindow are
    // needed to bring it forward.
    openDialog->show();
    openDialog->raise();
    openDialog->activateWindow();
}

} // namespace lumeno::platform
