/*
 * Builds an ordered stack of Qt catalogs once, in the constructor, and answers each lookup from
 * it. The user's language is pushed first and the English base last, so localized() takes the
 * first catalog that yields a text and otherwise hands back the English key itself. Within a
 * catalog the desktops are tried in the order given at construction. The text found then passes
 * through withPlaces(), which fills in the "%{name}" markers. No lookup changes the object.
 */
#include "platform/linux/texts/CatalogLocalization.h"

#include "platform/Bundle.h"

#include <QString>

#include <cstdlib>

namespace lumeno::platform {

namespace {

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

std::string baseCatalog()
{
    return std::string(CatalogLocalization::catalogName) + "_" + std::string(CatalogLocalization::baseLanguage) + ".qm";
}

} // namespace

CatalogLocalization::CatalogLocalization(const std::filesystem::path& folder, const QLocale& locale,
                                         std::vector<std::string> desktopNames, Logger logger, Places places)
    : places(std::move(places))
{
    // Empty names are dropped because an empty disambiguation would ask for the general message,
    // not for a desktop's variant.
    for (std::string& name : desktopNames) {
        if (!name.empty()) {
            desktops.push_back(QByteArray::fromStdString(name));
        }
    }
    if (folder.empty()) {
        logger.error("Lumeno's resources hold no translation catalogs; texts keep their built-in wording");
        return;
    }
    // Kept as a string so that it can be compared with the file the locale search ends up loading.
    const QString basePath = toQString(folder / baseCatalog());

    auto base = std::make_unique<QTranslator>();
    const bool hasBase = base->load(basePath);
    if (!hasBase) {
        logger.error("Translation catalog " + basePath.toStdString()
                     + " is missing or unreadable; texts keep their built-in wording");
    }

    // Qt searches from the specific to the general name: for de_AT it tries lumeno_de_AT.qm before
    // lumeno_de.qm.
    auto forLanguage = std::make_unique<QTranslator>();
    if (forLanguage->load(locale, QString::fromUtf8(catalogName.data(), catalogName.size()), QStringLiteral("_"),
                          toQString(folder))) {
        // English users get the base catalog below anyway.
        if (forLanguage->filePath() != basePath) {
            catalogs.push_back(std::move(forLanguage));
        }
    } else if (hasBase && locale.language() != QLocale::English && locale.language() != QLocale::C) {
        logger.log(LogLevel::info, "No translation catalog for " + locale.name().toStdString() + " in "
                                       + folder.string() + "; texts stay in English");
    }
    // Pushed after the language's catalog, since localized() stops at the first hit.
    if (hasBase) {
        catalogs.push_back(std::move(base));
    }
}

// The bundle is asked for name and extension separately, so "lumeno_en.qm" is cut to its stem
// "lumeno_en" first.
std::filesystem::path CatalogLocalization::catalogFolder(const Bundle& bundle)
{
    // Other catalogs lie beside the base one.
    const std::optional<std::string> base =
        bundle.resourcePath(std::filesystem::path(baseCatalog()).stem().string(), "qm", "translations");
    return base ? std::filesystem::path(*base).parent_path() : std::filesystem::path();
}

std::vector<std::string> CatalogLocalization::currentDesktops()
{
    std::vector<std::string> names;
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view list = value != nullptr ? value : "";
    while (!list.empty()) {
        // For "ubuntu:GNOME" the first round takes "ubuntu" and removes seven characters, the
        // second finds no colon and takes the rest. Empty parts, as in "a::b", are skipped.
        const std::size_t colon = list.find(':');
        if (colon != 0) {
            names.emplace_back(list.substr(0, colon));
        }
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return names;
}

std::string CatalogLocalization::localized(std::string_view english) const
{
    // translate() needs a null-terminated string, which a string_view does not promise.
    const std::string key(english);
    for (const std::unique_ptr<QTranslator>& catalog : catalogs) {
        // QTranslator answers a lookup with a disambiguation it does not know
        // with the general message, so a desktop's variant is the answer
        // that differs from the general one.
        const QString general = catalog->translate(context, key.c_str());
        for (const QByteArray& desktop : desktops) {
            const QString variant = catalog->translate(context, key.c_str(), desktop.constData());
            if (!variant.isEmpty() && variant != general) {
                return withPlaces(variant.toStdString());
            }
        }
        if (!general.isEmpty()) {
            return withPlaces(general.toStdString());
        }
    }
    return key;
}

std::string CatalogLocalization::withPlaces(std::string text) const
{
    for (const auto& [name, place] : places) {
        const std::string marker = "%{" + name + "}";
        // The search resumes behind the inserted text. A place that contained its own marker would
        // otherwise be expanded for ever.
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + place.size())) {
            text.replace(at, marker.size(), place);
        }
    }
    return text;
}

} // namespace lumeno::platform
