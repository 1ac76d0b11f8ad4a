#pragma once

#include <QString>

namespace lumeno::platform {

class Bundle;

// Where our icons lie in the bundle: an icon theme folder
// (icons/hicolor/scalable/status/<name>.svg below the resources) that
// panels add to their search path, and the files themselves for Qt's own
// tray icon.
class BundledIcons {
public:
    explicit BundledIcons(const Bundle& bundle);

    // The folder holding the hicolor theme; empty when the bundle has no
    // icons (panels then show none of ours).
    const QString& themePath() const { return theme; }
    // The icon's SVG file, or empty when there is none.
    QString filePath(const QString& iconName) const;

private:
    const Bundle& bundle;
    QString theme;
};

} // namespace lumeno::platform
