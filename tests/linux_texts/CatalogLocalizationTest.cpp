/*
 * Checks the translated texts of the Linux build from two sides. Lookups go through
 * CatalogLocalization over compiled catalogs, either the shipped ones or fixtures with wording of
 * their own; other tests read the .ts sources as XML to compare messages that a lookup cannot
 * list. The English source supplies the keys for the tests that go through the whole catalog. A
 * lookup tries the user's language, then the Linux English, and last gives back the key itself.
 */
#include "platform/Bundle.h"
#include "platform/linux/texts/CatalogLocalization.h"

#include "TextsTestSupport.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;

// The build passes these three paths in as macros. The fixture catalogs keep the desktop variant
// tests independent of the shipped wording.
const fs::path shippedCatalogs = LUMENO_TEST_SHIPPED_CATALOGS;
const fs::path fixtureCatalogs = LUMENO_TEST_FIXTURE_CATALOGS;
const fs::path englishSource = LUMENO_TEST_ENGLISH_SOURCE;

struct CatalogMessage {
    std::string source;
    std::string desktop; // the disambiguation; empty for the general text
    std::string translation;
};

// Walks the XML from start tag to start tag. A message element opens a new record, and the source,
// comment and translation texts that follow fill the latest one. Failures are reported with
// EXPECT, as ASSERT cannot be used in a function that returns a value, so callers may get a short
// or empty list.
std::vector<CatalogMessage> catalogMessages(const fs::path& source)
{
    QFile file(QString::fromStdString(source.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << source;
    QXmlStreamReader xml(&file);
    std::vector<CatalogMessage> messages;
    // atEnd() also turns true after a parse error, so malformed XML ends the loop and is reported
    // by the hasError() check below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QStringLiteral("message")) {
            // Until the first record exists the other branches are skipped, which keeps back() off
            // an empty vector.
            messages.emplace_back();
        } else if (xml.name() == QStringLiteral("source") && !messages.empty()) {
            messages.back().source = xml.readElementText().toStdString();
        } else if (xml.name() == QStringLiteral("comment") && !messages.empty()) {
            messages.back().desktop = xml.readElementText().toStdString();
        } else if (xml.name() == QStringLiteral("translation") && !messages.empty()) {
            // readElementText() raises an error on a nested element, so a translation with plural
            // forms inside would fail the check below instead of being read in part.
            messages.back().translation = xml.readElementText().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Every key of the English catalog, which lists every text the user sees.
std::vector<std::string> englishKeys()
{
    std::vector<std::string> keys;
    for (const CatalogMessage& message : catalogMessages(englishSource)) {
        // A desktop variant repeats the source of its general text, so skipping it avoids listing
        // that key twice.
        if (message.desktop.empty()) {
            keys.push_back(message.source);
        }
    }
    return keys;
}

class CatalogLocalizationTest : public ::testing::Test {
protected:
    // Each call gives a new object that writes to the fixture's log, so a test that makes several
    // sees their lines together.
    CatalogLocalization catalogs(const fs::path& folder, const char* locale, std::vector<std::string> desktops = {})
    {
        return CatalogLocalization(folder, QLocale(QString::fromLatin1(locale)), std::move(desktops), log.logger());
    }

    testing::RecordingLogSink log;
};

TEST_F(CatalogLocalizationTest, ShippedCatalogsAnswerForTheUsersLanguage)
{
    // A country without a catalog of its own uses its language's: de_AT and de_CH both get the
    // German text. A key that is in no catalog comes back unchanged.
    const struct {
        const char* locale;
        std::string_view english;
        std::string_view expected;
    } cases[] = {
        {"en_US", "Show in Finder", "Show in File Manager"},
        {"en_US", "Check Again", "Check Again"},
        {"en_GB", "Open System Settings", "Open Keyboard Settings"},
        {"de_DE", "Show in Finder", "Im Dateimanager zeigen"},
        {"de_AT", "Checking Displays\u2026", "Bildschirme werden geprüft\u2026"},
        {"de_CH", "Brightness control isn\u2019t available. Check for updates from the menu bar.",
         "Die Helligkeitssteuerung ist nicht verfügbar. Suchen Sie über das Menü von Lumeno im Infobereich nach "
         "Updates."},
        // No French catalog: the Linux English below every language answers.
        {"fr_FR", "Show in Finder", "Show in File Manager"},
        {"C", "Show in Finder", "Show in File Manager"},
        {"de_DE", "A text no catalog knows", "A text no catalog knows"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalogs(shippedCatalogs, c.locale).localized(c.english), c.expected) << c.locale;
    }
}

TEST_F(CatalogLocalizationTest, TheEnglishCatalogLeavesNoMacWordingBehind)
{
    const CatalogLocalization english = catalogs(shippedCatalogs, "en_US");
    const std::vector<std::string> keys = englishKeys();
    // Guards the loop below, which would pass without checking anything if the source file gave no
    // keys.
    ASSERT_GT(keys.size(), 30u);
    for (const std::string& key : keys) {
        const std::string text = english.localized(key);
        // The search is case-sensitive and matches parts of words, so "Mac" also catches "MacBook"
        // while "applications" in lower case passes.
        for (std::string_view macOnly : {"Mac", "Finder", "System Settings", "Applications", "Login Items",
                                         "menu bar", "Accessibility", "Open at Login"}) {
            EXPECT_EQ(text.find(macOnly), std::string::npos) << key << " → " << text;
        }
    }
}

// An untranslated text falls back to the Linux English, so German equal to English gives away a
// missing translation. A word that is rightly the same in both must be listed in sameInGerman.
TEST_F(CatalogLocalizationTest, TheGermanCatalogTranslatesEveryText)
{
    const CatalogLocalization english = catalogs(shippedCatalogs, "en_US");
    const CatalogLocalization german = catalogs(shippedCatalogs, "de_DE");
    // Words that German spells as English does.
    const std::vector<std::string> sameInGerman = {"OK"};
    for (const std::string& key : englishKeys()) {
        if (std::find(sameInGerman.begin(), sameInGerman.end(), key) == sameInGerman.end()) {
            EXPECT_NE(german.localized(key), english.localized(key)) << key;
        }
    }
    EXPECT_TRUE(log.lines.empty());
}

// The texts with %1, %2 are completed with QString::arg; a translation that
// lost or added one would show a stray "%1" or drop the version.
TEST_F(CatalogLocalizationTest, TranslationsKeepTheirPlaceholders)
{
    // Collects the markers %1 to %9, sorted because a translation may reorder them: "%2 of %1" and
    // "%1: %2" both give %1, %2. Repeats count, so using %1 twice for once in the source fails. A
    // % before anything else, as in "%{", is passed over.
    const auto placeholders = [](const std::string& text) {
        std::vector<std::string> found;
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
            if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
                found.push_back(text.substr(at, 2));
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const char* language : {"en", "de"}) {
        // Goes through the source file rather than lookups, so desktop variants are checked along
        // with the general texts.
        for (const CatalogMessage& message :
             catalogMessages(englishSource.parent_path() / ("lumeno_" + std::string(language) + ".ts"))) {
            EXPECT_EQ(placeholders(message.translation), placeholders(message.source))
                << language << ": " << message.source;
        }
    }
}

// The autostart folder follows $XDG_CONFIG_HOME; the failure alert must send
// people to the one Lumeno actually wrote to.
TEST_F(CatalogLocalizationTest, TextsNameThePlacesLumenoUsesInEveryLanguage)
{
    const std::string key =
        "Keep Lumeno in your Applications folder and try again. You can also check Login Items in System Settings.";
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        // Built directly because catalogs() passes no places. The last argument maps a place name
        // to the path that is put into the text.
        const CatalogLocalization localization(shippedCatalogs, QLocale(QString::fromLatin1(locale)), {}, log.logger(),
                                               {{"autostartFolder", "/srv/conf/autostart"}});
        const std::string text = localization.localized(key);
        EXPECT_NE(text.find("(/srv/conf/autostart)"), std::string::npos) << text;
        // "%{" opens a place name, so one left over means that a name in the text had no value.
        EXPECT_EQ(text.find("%{"), std::string::npos) << text;
    }
}

TEST_F(CatalogLocalizationTest, ADesktopsOwnTextWinsOverTheGeneralOne)
{
    constexpr std::string_view key = "Brightness Keys Not Ready";
    // The desktop names are tried in turn: for ubuntu, GNOME the GNOME text answers. The last row
    // shows the order of the fallbacks: the German fixture has no GNOME variant, and its general
    // text wins over the English GNOME one.
    const struct {
        const char* locale;
        std::vector<std::string> desktops;
        std::string_view key;
        std::string_view expected;
    } cases[] = {
        {"en_US", {"GNOME"}, key, "Keys taken by GNOME Settings Daemon"},
        {"en_US", {"ubuntu", "GNOME"}, key, "Keys taken by GNOME Settings Daemon"},
        {"en_US", {"KDE"}, key, "Keys taken by PowerDevil"},
        {"en_US", {"XFCE"}, key, "Keys taken by another program"},
        {"en_US", {}, key, "Keys taken by another program"},
        // The language comes first, its desktop variant before its general text.
        {"de_DE", {"KDE"}, key, "Tasten von PowerDevil belegt"},
        {"de_DE", {"GNOME"}, key, "Tasten von einem anderen Programm belegt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalogs(fixtureCatalogs, c.locale, c.desktops).localized(c.key), c.expected)
            << c.locale << " " << (c.desktops.empty() ? "" : c.desktops.back()) << " " << c.key;
    }
}

// lrelease stores a message whose text has no general message without its
// disambiguation, so Qt would show that desktop's text on every desktop.
TEST_F(CatalogLocalizationTest, EveryDesktopVariantHasAGeneralTextBesideIt)
{
    for (const char* language : {"en", "de"}) {
        // Each language is searched by itself, as a general text in the English file does not help
        // the German catalog.
        const std::vector<CatalogMessage> messages =
            catalogMessages(englishSource.parent_path() / ("lumeno_" + std::string(language) + ".ts"));
        ASSERT_FALSE(messages.empty());
        for (const CatalogMessage& variant : messages) {
            if (variant.desktop.empty()) {
                continue;
            }
            // A match needs the same source text and no disambiguation; another desktop's variant
            // of it does not count.
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const CatalogMessage& general) {
                return general.desktop.empty() && general.source == variant.source;
            })) << language << ": " << variant.desktop << " variant of " << variant.source;
        }
    }
}

// Neither catalog exists here, yet only the English one, the base for each language, is worth a
// log line.
TEST_F(CatalogLocalizationTest, MissingCatalogsLeaveTheEnglishKeysAndOneLine)
{
    const CatalogLocalization localization = catalogs("/nonexistent/translations", "de_DE", {"GNOME"});
    EXPECT_EQ(localization.localized("Show in Finder"), "Show in Finder");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/nonexistent/translations/lumeno_en.qm"), std::string::npos) << log.lines[0];
}

// A bundle whose resources lie in one folder, or nowhere.
class FolderBundle final : public Bundle {
public:
    explicit FolderBundle(std::optional<fs::path> resources) : resources(std::move(resources)) {}
    std::string identifier() const override { return "org.lumeno.Lumeno"; }
    std::string location() const override { return "/usr/bin/lumeno"; }
    // Answers only for a file that exists, as subdirectory/name.extension below the resources
    // folder. The caller therefore has to ask for a real catalog file to find the folder.
    std::optional<std::string> resourcePath(std::string_view name, std::string_view extension,
                                            std::string_view subdirectory) const override
    {
        if (!resources) {
            return std::nullopt;
        }
        const fs::path path = *resources / subdirectory / (std::string(name) + "." + std::string(extension));
        return fs::exists(path) ? std::optional(path.string()) : std::nullopt;
    }
    std::vector<std::string> applicationFolders(const std::string&) const override { return {}; }

private:
    std::optional<fs::path> resources;
};

TEST_F(CatalogLocalizationTest, TheBundleSaysWhereTheCatalogsAre)
{
    // The bundle is given the parent folder, so the result also shows that the lookup adds the
    // catalogs' own folder name.
    const fs::path folder = CatalogLocalization::catalogFolder(FolderBundle(shippedCatalogs.parent_path()));
    EXPECT_EQ(folder, shippedCatalogs);

    const fs::path none = CatalogLocalization::catalogFolder(FolderBundle(std::nullopt));
    // An empty path stands for "nowhere"; using it as the folder must still give the keys and one
    // log line rather than fail.
    EXPECT_EQ(none, fs::path());
    EXPECT_EQ(catalogs(none, "de_DE").localized("Show in Finder"), "Show in Finder");
    EXPECT_EQ(log.lines.size(), 1u);
}

// Changes the environment of the whole test process, so the old value is kept and put back at the
// end.
TEST(CatalogLocalizationDesktops, ComeFromTheEnvironmentInOrder)
{
    const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME::");
    // The empty parts after the last two colons are dropped. EXPECT rather than ASSERT lets the
    // test run on to the restore below.
    EXPECT_EQ(CatalogLocalization::currentDesktops(), (std::vector<std::string>{"ubuntu", "GNOME"}));
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_TRUE(CatalogLocalization::currentDesktops().empty());
    // A null value means that the variable was not set; one set to empty text is not null and is
    // put back as such.
    if (!saved.isNull()) {
        qputenv("XDG_CURRENT_DESKTOP", saved);
    }
}

} // namespace
} // namespace lumeno::platform
