#pragma once

#include "platform/AboutPanel.h"
#include "platform/Logging.h"
#include "platform/linux/widgets/AboutDialog.h"

#include <memory>
#include <string>

namespace lumeno::platform {

class QtFonts;
class Workspace;

// The About panel as one dialog, made on first request and kept: a later
// request fills it with the new contents and brings it to the front, so
// there is never more than one. Links open through the workspace; one that
// does not open is logged.
class AboutDialogPanel final : public AboutPanel {
public:
    AboutDialogPanel(Workspace& workspace, const QtFonts& fonts, Logger logger, std::string version);

    void orderFrontStandardAboutPanel(const AboutPanelOptions& options) override;

    // The dialog once it was asked for, else null.
    AboutDialog* dialog() const { return openDialog.get(); }

private:
    void openLink(const std::string& address);

    Workspace& workspace;
    const QtFonts& fonts;
    Logger logger;
    std::string version;
    std::unique_ptr<AboutDialog> openDialog;
};

} // namespace lumeno::platform
