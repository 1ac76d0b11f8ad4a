/*
 * Checks how update feeds are parsed and how one release is picked from them. The first two tests
 * give AppcastReader::read() whole documents and look at which alternative of its result comes
 * back: an Appcast with releases and passed-over items, or an AppcastProblem. The last test skips
 * XML altogether and gives newestUpdate() ready-made items, a running version and an optional
 * skipped one. Tables of named cases carry most of the inputs, and SCOPED_TRACE puts the case's
 * name into a failure.
 */
#include "AppcastReader.h"
#include "UpdateChoice.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

// Wraps items in the smallest feed the reader accepts. The sparkle prefix is declared here, so
// item text using it is well-formed only inside this wrapper.
QByteArray channel(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Lumeno</title>" +
           items + "</channel></rss>";
}

// Joins both version texts of each release, such as "200/2.0", so one comparison covers the order
// of the releases, their number and both fields.
std::vector<std::string> versions(const Appcast& appcast)
{
    std::vector<std::string> texts;
    for (const AppcastItem& item : appcast.releases) {
        texts.push_back(item.version.text() + "/" + item.shortVersion.toStdString());
    }
    return texts;
}

TEST(AppcastReader, ReadsTheReleasesAndPassesOverItemsItCannotOffer)
{
    // Seven items: three can be offered, and four are passed over for having no version, a version
    // with letters, a plain http link or a javascript link. One bad item must not cost the reader
    // the others.
    const QByteArray document = channel(R"(
      <item><title>Two</title><pubDate>Mon, 01 Mar 2027 10:00:00 +0000</pubDate>
        <sparkle:version>200</sparkle:version><sparkle:shortVersionString>2.0</sparkle:shortVersionString>
        <sparkle:releaseNotesLink>https://example.org/notes/2.0</sparkle:releaseNotesLink>
        <link>https://example.org/download</link>
        <enclosure url="https://example.org/lumeno-2.0.tar.gz" sparkle:version="999" length="1"/></item>
      <item><title>From the enclosure</title><link> https://example.org/d </link>
        <enclosure url="https://example.org/x" sparkle:version="1.5" sparkle:shortVersionString="1.5 LTS"/></item>
      <item><title>No version</title><link>https://example.org/d</link></item>
      <item><title>Beta</title><sparkle:version>2.0-beta</sparkle:version><link>https://example.org/d</link></item>
      <item><title>Plain http</title><sparkle:version>3.0</sparkle:version><link>http://example.org/d</link></item>
      <item><title>Odd notes</title><sparkle:version>1.1</sparkle:version><link>https://example.org/d</link>
        <sparkle:releaseNotesLink>file:///etc/passwd</sparkle:releaseNotesLink><extra><deep/></extra></item>
      <item><sparkle:version>0.5</sparkle:version><link>javascript:alert(1)</link></item>
    )");

    const auto read = AppcastReader::read(document);
    // The reason is fetched only when the assertion fails, so std::get is not asked for a problem
    // while the result holds an Appcast.
    ASSERT_TRUE(std::holds_alternative<Appcast>(read)) << std::get<AppcastProblem>(read).reason.toStdString();
    const Appcast& appcast = std::get<Appcast>(read);
    // "200" shows that the version element wins over the 999 on the same item's enclosure, while
    // the second item takes both texts from its enclosure. "1.1/1.1" shows the version standing in
    // for a missing short version.
    EXPECT_EQ(versions(appcast), (std::vector<std::string>{"200/2.0", "1.5/1.5 LTS", "1.1/1.1"}));
    EXPECT_EQ(appcast.releases[0].releaseNotes, QUrl("https://example.org/notes/2.0"));
    EXPECT_EQ(appcast.releases[0].downloadPage, QUrl("https://example.org/download"));
    // The spaces around this link in the feed are gone.
    EXPECT_EQ(appcast.releases[1].downloadPage, QUrl("https://example.org/d"));
    // A notes link that is not a web address costs the release its notes, not its place in the
    // list. The unknown nested elements in the same item are skipped as well.
    EXPECT_TRUE(appcast.releases[2].releaseNotes.isEmpty());
    EXPECT_EQ(appcast.passedOver.size(), 4u);
}

TEST(AppcastReader, RefusesDocumentsThatAreNotAnAppcast)
{
    const QByteArray valid = channel("<item><sparkle:version>2.0</sparkle:version>"
                                     "<link>https://example.org/d</link></item>");
    // Each entity repeats the one before it many times, so the four references in the title would
    // expand to tens of thousands of copies of the first text. The document is tiny, which is why
    // a limit on its size would not catch it.
    const QByteArray bomb = R"(<?xml version="1.0"?>
<!DOCTYPE rss [
 <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
]>
<rss version="2.0"><channel><item><title>&d;&d;&d;&d;</title></item></channel></rss>)";
    const QByteArray external = R"(<?xml version="1.0"?>
<!DOCTYPE rss [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<rss version="2.0"><channel><item><title>&secret;</title></item></channel></rss>)";
    struct Case {
        const char* name;
        QByteArray document;
    };
    // Each document must be refused as a whole, even where a complete item comes before the
    // damage. Cutting six bytes removes exactly the closing rss tag, so that case holds a finished
    // channel and still counts as truncated.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "Service temporarily unavailable"},
        {"truncated", valid.left(valid.size() / 2)},
        {"truncated before the end of rss", valid.left(valid.size() - 6)},
        {"an HTML page", "<html><body><p>Hello</p></body></html>"},
        {"rss in another namespace", "<rss xmlns=\"urn:x\"><channel/></rss>"},
        {"rss without a channel", "<rss version=\"2.0\"></rss>"},
        {"an entity bomb", bomb},
        {"an external entity", external},
        {"an undeclared entity", "<rss version=\"2.0\"><channel><title>&nope;</title></channel></rss>"},
        {"broken markup inside an item", channel("<item><sparkle:version>2.0</sparkle:versio></item>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(std::holds_alternative<AppcastProblem>(AppcastReader::read(c.document)));
    }
}

TEST(UpdateChoice, OffersTheNewestReleaseNewerThanTheRunningOneUnlessSkipped)
{
    // Dereferences the parsed version unchecked, so every version text in the table below has to
    // be one that parse() accepts.
    const auto version = [](const char* text) { return *AppcastVersion::parse(text); };
    const auto release = [&](const char* text) {
        return AppcastItem{version(text), QString::fromLatin1(text), {}, QUrl("https://example.org/d")};
    };
    // A null skipped means the person has skipped nothing; a null offered means no update is
    // expected.
    struct Case {
        const char* name;
        std::vector<const char*> listed;
        const char* skipped;
        const char* offered;
    };
    // Skipping 1.6 also silences 1.5, although 1.5 is newer than the running 1.4.2: nothing up to
    // the skipped version is offered again. Among 1.5, 1.10, 1.9 and 1.0 the answer is 1.10,
    // because parts compare as numbers and the order of the list does not matter.
    const Case cases[] = {
        {"a newer release", {"1.5"}, nullptr, "1.5"},
        {"the same version", {"1.4.2"}, nullptr, nullptr},
        {"an older version", {"1.3", "0.9"}, nullptr, nullptr},
        {"several out of order", {"1.5", "1.10", "1.9", "1.0"}, nullptr, "1.10"},
        {"nothing listed", {}, nullptr, nullptr},
        {"the newest is skipped", {"1.5", "1.6"}, "1.6", nullptr},
        {"an older one than the skipped", {"1.5"}, "1.6", nullptr},
        {"something newer than the skipped", {"1.7", "1.6"}, "1.6", "1.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AppcastItem> releases;
        for (const char* listed : c.listed) {
            releases.push_back(release(listed));
        }
        const std::optional<AppcastVersion> skipped =
            c.skipped ? std::optional(version(c.skipped)) : std::nullopt;
        const std::optional<AppcastItem> offered = newestUpdate(releases, version("1.4.2"), skipped);
        // Presence is compared first and ends the test on a mismatch, so c.offered is not null
        // when the texts are compared below.
        ASSERT_EQ(offered.has_value(), c.offered != nullptr);
        if (offered) {
            EXPECT_EQ(offered->version.text(), c.offered);
        }
    }
}

} // namespace
} // namespace lumeno::platform
