#pragma once

#include "AppcastVersion.h"

#include <QString>
#include <QUrl>

namespace lumeno::platform {

// One release that a feed offers.
struct AppcastItem {
    // What is compared with the running version.
    AppcastVersion version;
    // What people read; the version itself when the feed gives none.
    QString shortVersion;
    // An https page about the release, or empty when the feed gives none.
    QUrl releaseNotes;
    // The https page the person downloads the release from, in the browser.
    QUrl downloadPage;
};

} // namespace lumeno::platform
