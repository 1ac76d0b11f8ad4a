/*
 * Turns styled runs into a string of p elements. creditsHtml cuts the runs at newlines and
 * collects the pieces by paragraph; span escapes and wraps each piece, and the paragraph tags are
 * added last, when the alignments are known.
 */
#include "platform/linux/widgets/CreditsHtml.h"

#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/SemanticColorRole.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace lumeno::platform {

namespace {

struct Paragraph {
    std::optional<TextAlignment> alignment;
    QString body;
};

QString alignAttribute(std::optional<TextAlignment> alignment)
{
    switch (alignment.value_or(TextAlignment::natural)) {
    case TextAlignment::natural:
        return {};
    case TextAlignment::left:
        return QStringLiteral(" align=\"left\"");
    case TextAlignment::center:
        return QStringLiteral(" align=\"center\"");
    case TextAlignment::right:
        return QStringLiteral(" align=\"right\"");
    }
    return {};
}

// Empty when the run asks for neither font nor colour; span then leaves out the element that would
// carry the style.
QString spanStyle(const TextRun& run, const QtFonts& fonts, const QPalette& palette)
{
    QStringList properties;
    if (run.font) {
        const QFont font = fonts.qtFont(*run.font);
        properties << QStringLiteral("font-size:%1pt").arg(font.pointSizeF());
        properties << QStringLiteral("font-weight:%1").arg(run.font->weight == Font::Weight::semibold ? 600 : 400);
    }
    // A link keeps the theme's link colour unless the run asks for another.
    if (run.color) {
        properties << QStringLiteral("color:%1").arg(palette.color(paletteRole(*run.color)).name());
    }
    return properties.join(QLatin1Char(';'));
}

QString span(const TextRun& run, const QString& text, const QtFonts& fonts, const QPalette& palette)
{
    QString inner = text.toHtmlEscaped();
    if (run.link) {
        // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside an address
        // or a text stays as it is.
        inner = QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromStdString(*run.link).toHtmlEscaped(), inner);
    }
    const QString style = spanStyle(run, fonts, palette);
    return style.isEmpty() ? inner : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, inner);
}

} // namespace

QString creditsHtml(const AttributedText& credits, const QtFonts& fonts, const QPalette& palette)
{
    // One paragraph is there from the start, so back() is valid for the first piece; empty credits
    // give one empty paragraph.
    std::vector<Paragraph> paragraphs(1);
    for (const TextRun& run : credits) {
        const QStringList lines = QString::fromStdString(run.text).split(QLatin1Char('\n'));
        for (qsizetype index = 0; index < lines.size(); ++index) {
            // Each newline opens a paragraph, while a run's first piece continues the one before:
            // the runs "a\nb" and "c" give the paragraphs "a" and "bc".
            if (index > 0) {
                paragraphs.emplace_back();
            }
            if (lines[index].isEmpty()) {
                continue;
            }
            Paragraph& paragraph = paragraphs.back();
            // Once an alignment is set, later runs in the same line do not change it.
            if (!paragraph.alignment) {
                paragraph.alignment = run.alignment;
            }
            paragraph.body += span(run, lines[index], fonts, palette);
        }
    }
    QString html;
    for (const Paragraph& paragraph : paragraphs) {
        html += QStringLiteral("<p%1 style=\"margin:0;white-space:pre-wrap\">%2</p>")
                    .arg(alignAttribute(paragraph.alignment), paragraph.body);
    }
    return html;
}

} // namespace lumeno::platform
