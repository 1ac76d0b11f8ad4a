/*
 * Builds the dialog once in the constructor and refills it with each setContents, which also
 * rebuilds the list of addresses the credits carry. A click on a link reaches activateLink through
 * the label's signal, and only an address on that list goes on to openLink.
 */
#include "platform/linux/widgets/AboutDialog.h"

#include "platform/linux/widgets/CreditsHtml.h"
#include "platform/linux/widgets/SemanticColorRole.h"

#include <QVBoxLayout>

#include <algorithm>

namespace lumeno::platform {

namespace {

constexpr int iconSize = 64;
constexpr int margin = 24;
// Counts both margins, so the credits are at least 280 - 2 * 24 = 232 wide.
constexpr int narrowestWidth = 280;
constexpr double nameScale = 1.3;

} // namespace

AboutDialog::AboutDialog(const QtFonts& fonts, std::function<void(const std::string&)> openLink)
    : fonts(fonts), openLink(std::move(openLink))
{
    // CustomizeWindowHint drops the default window decorations, so only the title and close button
    // named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont nameFont = font();
    nameFont.setWeight(QFont::DemiBold);
    nameFont.setPointSizeF(nameFont.pointSizeF() * nameScale);
    name.setFont(nameFont);
    name.setTextFormat(Qt::PlainText);
    version.setTextFormat(Qt::PlainText);
    version.setForegroundRole(paletteRole(SemanticColor::secondaryLabel));
    credits.setTextFormat(Qt::RichText);
    credits.setWordWrap(true);
    // The dialog takes its content's size; this keeps a short credits text
    // from making it a narrow strip.
    credits.setMinimumWidth(narrowestWidth - 2 * margin);
    credits.setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Links go through the workspace, never through Qt's own opener.
    credits.setOpenExternalLinks(false);
    connect(&credits, &QLabel::linkActivated, this, &AboutDialog::activateLink);

    auto* layout = new QVBoxLayout(this); // owned by the dialog, as Qt requires
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The labels are members as well as children of the dialog: they are destroyed first and leave
    // their parent, so Qt does not delete them a second time.
    for (QLabel* label : {&icon, &name, &version}) {
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(12);
    layout->addWidget(&credits);
}

void AboutDialog::setContents(const AboutContents& contents)
{
    setWindowTitle(contents.applicationName);
    icon.setPixmap(contents.icon.pixmap(iconSize));
    icon.setVisible(!contents.icon.isNull());
    name.setText(contents.applicationName);
    version.setText(contents.version);
    links.clear();
    for (const TextRun& run : contents.credits) {
        if (run.link) {
            links.push_back(*run.link);
        }
    }
    // The colours are written into the markup from the palette of this moment and stay until the
    // next setContents.
    credits.setText(creditsHtml(contents.credits, fonts, palette()));
    credits.setVisible(!contents.credits.empty());
}

void AboutDialog::activateLink(const QString& address)
{
    const std::string wanted = address.toStdString();
    if (std::find(links.begin(), links.end(), wanted) != links.end()) {
        openLink(wanted);
    }
}

} // namespace lumeno::platform
