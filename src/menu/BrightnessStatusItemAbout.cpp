#include "menu/BrightnessStatusItem.h"

#include "common/ActivateApplication.h"
#include "menu/AboutCredits.h"
#include "platform/BuildSettings.h"

namespace lumeno {

namespace {

constexpr std::string_view aboutName = "Lumeno";
// The licences of Lumeno and of what it uses, shipped with its resources.
constexpr std::string_view licenseDirectory = "ThirdPartyLicenses";
constexpr std::string_view licenseResourceName = "Licenses";
constexpr std::string_view licenseExtension = "txt";

} // namespace

void BrightnessStatusItem::showAbout()
{
    platform::requireMainThread(facilities.mainQueue, "BrightnessStatusItem::showAbout");
    // Built anew each time: the licence file may have come or gone, and the
    // texts follow the current locale.
    const std::optional<std::string> licensePath =
        facilities.bundle.resourcePath(licenseResourceName, licenseExtension, licenseDirectory);
    platform::AboutPanelOptions options;
    options.applicationName = std::string(aboutName);
    options.credits = aboutCredits(platform::build::makerWebsite, licensePath, facilities.localization,
                                   facilities.fonts);

    activateApplication(facilities.application);
    facilities.aboutPanel.orderFrontStandardAboutPanel(options);
}

} // namespace lumeno
