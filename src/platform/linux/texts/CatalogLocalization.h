#pragma once

#include "platform/Localization.h"
#include "platform/Logging.h"

#include <QLocale>
#include <QTranslator>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

class Bundle;

// Texts from Qt translation catalogs (lumeno_<language>.qm, compiled from
// resources/translations/*.ts), keyed by the English text. The catalog of the
// user's language comes first; the English catalog lies under it for every
// language, as it rewords for a Linux desktop what the keys say in terms of
// another system. A message may have a variant per desktop, with the desktop's
// name from $XDG_CURRENT_DESKTOP as its disambiguation ("GNOME", "KDE",
// "XFCE", "MATE", "X-Cinnamon"); on that desktop it wins over the general
// message of the same catalog. The language comes first: a German general
// message wins over an English desktop-specific one.
//
// A catalog's text may name a place on this machine as "%{name}" (the
// autostart folder, whose path depends on $XDG_CONFIG_HOME); the places are
// given at construction and filled in on lookup.
//
// Qt rather than gettext: Qt is there anyway, lrelease checks the catalogs at
// build time, and a translator needs no global text domain or setlocale().
class CatalogLocalization final : public Localization {
public:
    static constexpr const char* context = "Lumeno";
    static constexpr std::string_view catalogName = "lumeno"; // lumeno_de.qm …
    static constexpr std::string_view baseLanguage = "en";

    // Place names and what "%{name}" stands for in the catalogs' texts.
    using Places = std::map<std::string, std::string, std::less<>>;

    // An empty `folder` means the resources have none.
    CatalogLocalization(const std::filesystem::path& folder, const QLocale& locale, std::vector<std::string> desktops,
                        Logger logger, Places places = {});
    // The folder of the bundle's catalogs; empty when it has none.
    static std::filesystem::path catalogFolder(const Bundle& bundle);

    // $XDG_CURRENT_DESKTOP split at ':', most specific first.
    static std::vector<std::string> currentDesktops();

    std::string localized(std::string_view english) const override;

private:
    std::string withPlaces(std::string text) const;

    std::vector<std::unique_ptr<QTranslator>> catalogs; // the user's language first
    std::vector<QByteArray> desktops;
    Places places;
};

} // namespace lumeno::platform
