/*
 * Turns the bytes of an RSS appcast into the releases it offers, or into one problem that explains
 * why the document cannot be used. The reader walks from root to channel to item, gathers each
 * item's raw text, and only then judges it. A faulty item costs only itself and leaves a line in
 * the passed-over list, while a fault in the XML discards the whole result, releases already
 * gathered included.
 */
#include "AppcastReader.h"

#include <QXmlStreamReader>

#include <optional>

namespace lumeno::platform {

namespace {

// The namespace the appcast format gives its own elements and attributes.
const QString appcastNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// What one item said, before it is judged.
struct ItemFields {
    QString title;
    QString version;
    QString shortVersion;
    QString releaseNotes;
    QString link;
    QString enclosureVersion;
    QString enclosureShortVersion;
};

// Surrounding white space is trimmed, as feeds often put an address on a line of its own. Relative
// addresses and plain http give no value.
std::optional<QUrl> secureAddress(const QString& text)
{
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        return std::nullopt;
    }
    return address;
}

QString describe(const ItemFields& fields)
{
    if (!fields.title.trimmed().isEmpty()) {
        return QStringLiteral("\"%1\"").arg(fields.title.trimmed());
    }
    return QStringLiteral("an untitled item");
}

void judge(const ItemFields& fields, Appcast& appcast)
{
    // The item's own version element wins over the enclosure's attribute, which counts only when
    // the element is absent or empty.
    const QString versionText = fields.version.isEmpty() ? fields.enclosureVersion : fields.version;
    if (versionText.trimmed().isEmpty()) {
        appcast.passedOver.push_back(describe(fields) + QStringLiteral(" has no version"));
        return;
    }
    // Refused before any copy or log line is made of it.
    if (static_cast<std::size_t>(versionText.size()) > AppcastVersion::longestText) {
        appcast.passedOver.push_back(describe(fields) +
                                     QStringLiteral(" has a version of %1 characters, too long to be one")
                                         .arg(versionText.size()));
        return;
    }
    std::optional<AppcastVersion> version = AppcastVersion::parse(versionText.toStdString());
    if (!version) {
        appcast.passedOver.push_back(describe(fields) +
                                     QStringLiteral(" has version \"%1\", which is not a release version")
                                         .arg(versionText.trimmed()));
        return;
    }
    // The download page is required, so an item without one is passed over even when its version
    // is good.
    std::optional<QUrl> downloadPage = secureAddress(fields.link);
    if (!downloadPage) {
        appcast.passedOver.push_back(describe(fields) + QStringLiteral(" has no https download page"));
        return;
    }
    // The text to show comes from the item's element, then the enclosure's attribute, then the
    // parsed version, so it is blank in none of the first two cases alone.
    QString shortVersion =
        (fields.shortVersion.isEmpty() ? fields.enclosureShortVersion : fields.shortVersion).trimmed();
    if (shortVersion.isEmpty()) {
        shortVersion = QString::fromStdString(version->text());
    }
    // Release notes are optional: a missing or refused address becomes an empty one and the
    // release stays.
    appcast.releases.push_back({std::move(*version), shortVersion, secureAddress(fields.releaseNotes).value_or(QUrl()),
                                std::move(*downloadPage)});
}

// Serves one document: the stream only moves forward, so run() can be called once.
class Reading {
public:
    explicit Reading(const QByteArray& document) : xml(document) {}

    std::variant<Appcast, AppcastProblem> run()
    {
        if (!readRoot()) {
            return problem();
        }
        Appcast appcast;
        bool sawChannel = false;
        // Each pass must consume its child up to the end tag, by reading or skipping it; otherwise
        // the next call would step into that child instead of on to its sibling. The loops below
        // rely on the same rule.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("channel") && xml.namespaceUri().isEmpty()) {
                sawChannel = true;
                readChannel(appcast);
            } else {
                xml.skipCurrentElement();
            }
        }
        // The loops also end when the XML breaks, so only this test tells a finished document from
        // a broken one.
        if (xml.hasError() || !refused.isEmpty()) {
            return problem();
        }
        // A channel without items is no problem and gives an empty result; a missing channel is
        // one.
        if (!sawChannel) {
            return AppcastProblem{QStringLiteral("the RSS document has no channel")};
        }
        return appcast;
    }

private:
    // Moves to the document element, refusing a document type declaration on
    // the way. QXmlStreamReader reports the DTD before expanding anything.
    bool readRoot()
    {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                refused = QStringLiteral("it has a document type declaration");
                return false;
            case QXmlStreamReader::StartElement:
                if (xml.name() != QLatin1String("rss") || !xml.namespaceUri().isEmpty()) {
                    refused = QStringLiteral("its root element is <%1>, not <rss>").arg(xml.qualifiedName());
                    return false;
                }
                return true;
            default:
                break;
            }
        }
        return false;
    }

    void readChannel(Appcast& appcast)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty()) {
                readItem(appcast);
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    void readItem(Appcast& appcast)
    {
        ItemFields fields;
        while (xml.readNextStartElement()) {
            const bool ours = xml.namespaceUri() == appcastNamespace;
            const bool plain = xml.namespaceUri().isEmpty();
            // This is a view into the reader, good only until the next read, so each branch
            // finishes comparing before it reads on.
            const auto name = xml.name();
            if (plain && name == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                // An absent attribute gives an empty string, which judge() takes as not given.
                fields.enclosureVersion = attributes.value(appcastNamespace, QLatin1String("version")).toString();
                fields.enclosureShortVersion =
                    attributes.value(appcastNamespace, QLatin1String("shortVersionString")).toString();
                xml.skipCurrentElement();
            } else if (plain && name == QLatin1String("title")) {
                fields.title = text();
            } else if (plain && name == QLatin1String("link")) {
                fields.link = text();
            } else if (ours && name == QLatin1String("version")) {
                fields.version = text();
            } else if (ours && name == QLatin1String("shortVersionString")) {
                fields.shortVersion = text();
            } else if (ours && name == QLatin1String("releaseNotesLink")) {
                fields.releaseNotes = text();
            } else {
                xml.skipCurrentElement();
            }
        }
        // An item cut short by an error may lack fields that were still to come, so it is not
        // judged.
        if (!xml.hasError()) {
            judge(fields, appcast);
        }
    }

    // Text inside child elements is dropped, so "a<b>x</b>c" gives "ac". The reader's default
    // would raise an error instead and lose the whole feed over one tag in a title.
    QString text() { return xml.readElementText(QXmlStreamReader::SkipChildElements); }

    AppcastProblem problem() const
    {
        if (!refused.isEmpty()) {
            return {refused};
        }
        // A premature end is also an error to the reader, so it is tested before the general case
        // to get its plainer message.
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            return {QStringLiteral("the document ends early")};
        }
        if (xml.hasError()) {
            return {QStringLiteral("it is not well-formed XML (line %1: %2)")
                        .arg(xml.lineNumber())
                        .arg(xml.errorString())};
        }
        return {QStringLiteral("it is empty")};
    }

    QXmlStreamReader xml;
    QString refused;
};

} // namespace

std::variant<Appcast, AppcastProblem> AppcastReader::read(const QByteArray& document)
{
    return Reading(document).run();
}

} // namespace lumeno::platform
