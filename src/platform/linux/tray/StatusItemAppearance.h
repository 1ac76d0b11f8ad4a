#pragma once

#include "platform/linux/tray/StatusNotifierTypes.h"

#include <QString>

namespace lumeno::platform {

// Everything a panel shows of the status item, as StatusNotifierItem
// properties. Compared as a whole so that hosts hear only of real changes.
struct StatusItemAppearance {
    // Title: what assistive technology reads for the item (its label).
    QString title;
    QString iconName;
    // The same icon as pixels, in several sizes.
    QList<StatusNotifierPixmap> iconPixmaps;
    // Title: the program's tooltip; text: the accessibility value.
    StatusNotifierToolTip toolTip;
    // XAyatanaLabel: the text beside the icon; empty while only the icon shows.
    QString label;
    // XAyatanaLabelGuide: the widest label, in the label's own format, so
    // that the panel keeps one width while the digits change.
    QString labelGuide;
    QString status = QStringLiteral("Active");

    friend bool operator==(const StatusItemAppearance&, const StatusItemAppearance&) = default;
};

} // namespace lumeno::platform
