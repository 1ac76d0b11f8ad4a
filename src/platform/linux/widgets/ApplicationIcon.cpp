/*
 * Looks first for the bundle's own svg named after its identifier, and asks the desktop theme only
 * when that finds no path.
 */
#include "platform/linux/widgets/ApplicationIcon.h"

#include "platform/Bundle.h"

namespace lumeno::platform {

QIcon applicationIcon(const Bundle& bundle)
{
    const std::string name = bundle.identifier();
    if (const auto path = bundle.resourcePath(name, "svg", "icons/hicolor/scalable/apps")) {
        return QIcon(QString::fromStdString(*path));
    }
    return QIcon::fromTheme(QString::fromStdString(name));
}

} // namespace lumeno::platform
