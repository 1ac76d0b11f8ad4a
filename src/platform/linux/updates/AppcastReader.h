#pragma once

#include "AppcastItem.h"

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

namespace lumeno::platform {

// The releases of a feed, and why the items that were not taken were passed
// over (for the log: a feed with a bad item still offers its good ones).
struct Appcast {
    std::vector<AppcastItem> releases;
    std::vector<QString> passedOver;
};

// Why a document is not a feed at all.
struct AppcastProblem {
    QString reason;
};

// Reads an appcast: an RSS 2.0 document whose channel items describe
// releases. Per item it reads the version (the `sparkle:version` element, or
// the attribute of that name on the `enclosure`), the short version string
// (`sparkle:shortVersionString`, likewise), the release notes
// (`sparkle:releaseNotesLink`) and the download page (the item's `link`);
// everything else is ignored. Lumeno opens both pages in the browser, so
// only https addresses count.
//
// A document type declaration is refused outright: a feed has no use for
// one, and it is what entity-expansion attacks are made of.
class AppcastReader {
public:
    static std::variant<Appcast, AppcastProblem> read(const QByteArray& document);
};

} // namespace lumeno::platform
