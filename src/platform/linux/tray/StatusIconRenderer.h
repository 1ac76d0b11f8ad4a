#pragma once

#include "platform/linux/tray/StatusNotifierTypes.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace lumeno::platform {

class BundledIcons;

// Our icons as pixels, for hosts that draw an item's IconPixmap rather than
// look its IconName up, and for Qt's XEmbed tray icon. A -symbolic icon is a
// one-colour glyph meant to be recoloured by the host; drawn as pixels
// nobody recolours it, so it gets a form that reads on light and dark
// panels alike: the light glyph inside a dark outline.
class StatusIconRenderer {
public:
    // `icons` must outlive the renderer.
    explicit StatusIconRenderer(const BundledIcons& icons);

    // The icon in the sizes panels usually ask for, as IconPixmap carries
    // them (ARGB32 in network byte order); empty when the icon is missing.
    // Rendered once per icon.
    const QList<StatusNotifierPixmap>& pixmaps(const QString& iconName);

    // The icon at `size` pixels square; a -symbolic icon drawn in `glyph`
    // alone where the background's own text colour is known, else in the
    // outlined form. A null image when the icon is missing.
    QImage image(const QString& iconName, int size, std::optional<QColor> glyph = std::nullopt) const;

private:
    const BundledIcons& icons;
    QHash<QString, QList<StatusNotifierPixmap>> rendered;
};

} // namespace lumeno::platform
