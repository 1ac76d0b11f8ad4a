#pragma once

#include "FeedFetcher.h"

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>

namespace lumeno::platform {

// Where and how the update check looks; fixed when the framework is made.
struct UpdateCheckSettings {
    QUrl feed;
    // The version of the running Lumeno, as a feed would write it.
    QString runningVersion;
    QString preferencesPath;
    FeedFetchLimits limits;
    // Replaces the system's TLS settings when given (tests trust their own
    // authority this way); the system's trusted authorities otherwise.
    std::optional<QSslConfiguration> tls;
};

} // namespace lumeno::platform
