#include "platform/linux/tray/BundledIcons.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>

namespace lumeno::platform {

namespace {

constexpr std::string_view iconFolder = "icons/hicolor/scalable/status";
constexpr std::string_view iconExtension = "svg";
// Any icon of ours finds the folder; this one is always shipped.
const QString landmarkIcon = QStringLiteral("lumeno-brightness-symbolic");
// From an icon's folder up to the theme folder: status, scalable, hicolor.
constexpr int themeDepth = 3;

} // namespace

BundledIcons::BundledIcons(const Bundle& bundle) : bundle(bundle)
{
    const QString landmark = filePath(landmarkIcon);
    if (landmark.isEmpty()) {
        return;
    }
    QDir folder = QFileInfo(landmark).absoluteDir();
    for (int level = 0; level < themeDepth; ++level) {
        folder.cdUp();
    }
    theme = folder.absolutePath();
}

QString BundledIcons::filePath(const QString& iconName) const
{
    const std::optional<std::string> path =
        bundle.resourcePath(iconName.toStdString(), iconExtension, iconFolder);
    return path ? QString::fromStdString(*path) : QString();
}

} // namespace lumeno::platform
