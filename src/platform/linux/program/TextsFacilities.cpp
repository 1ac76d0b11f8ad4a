/*
 * Sets up translations, preferences and the login item from the XDG folders and the bundle. The
 * autostart folder shown in the texts comes from the same XDG lookup that the login item is given.
 */
#include "platform/linux/program/TextsFacilities.h"

#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/texts/XdgDirectories.h"
#include "platform/shared/UserHome.h"

#include <QLocale>

namespace lumeno::platform {

namespace {

constexpr std::string_view applicationName = "Lumeno";

// As people write it: below their home with "~".
std::string shownFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path home = UserHome::directory();
    const std::filesystem::path below = folder.lexically_relative(home);
    // With the home /home/user, /home/user/.config/autostart becomes ~/.config/autostart. /etc/xdg
    // is ../../etc/xdg relative to that home, so it starts with ".." and is shown whole. The
    // relative path is empty when none can be formed, as between an absolute and a relative path.
    if (!home.empty() && !below.empty() && *below.begin() != "..") {
        return (std::filesystem::path("~") / below).string();
    }
    return folder.string();
}

Logger categoryLog(const FacilityContext& context, std::string category)
{
    return Logger(*context.desktop.logSink, context.desktop.bundle.identifier(), std::move(category));
}

} // namespace

// Members are initialized in the order the class declares them, whatever the order here.
TextsFacilities::TextsFacilities(const FacilityContext& context, Workspace& workspace)
    : localization(CatalogLocalization::catalogFolder(context.desktop.bundle), QLocale::system(),
                   CatalogLocalization::currentDesktops(), categoryLog(context, "localization"),
                   {{"autostartFolder", shownFolder(AutostartLoginItems::folder(XdgDirectories::fromEnvironment()))}}),
      userDefaults(KeyFileUserDefaults::inConfigFolder(XdgDirectories::fromEnvironment().configHome,
                                                       context.desktop.bundle.identifier(),
                                                       categoryLog(context, "defaults"))),
      loginItems({XdgDirectories::fromEnvironment(), context.desktop.bundle.identifier(),
                  context.desktop.bundle.location(), std::string(applicationName),
                  CatalogLocalization::currentDesktops()},
                 workspace, categoryLog(context, "loginItems"))
{
}

} // namespace lumeno::platform
