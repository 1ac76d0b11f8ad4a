/*
 * Builds the window that offers a release and reduces every way of leaving it to one decision. The
 * buttons and the dialog's rejection all lead to answer(), which lets the first through and
 * ignores the rest. The release notes link stands apart: it emits its own signal and leaves the
 * window open.
 */
#include "UpdateAvailableDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeno::platform {

UpdateAvailableDialog::UpdateAvailableDialog(const Texts& texts, const QUrl& releaseNotes)
{
    setObjectName(QStringLiteral("updateAvailableDialog"));
    setWindowTitle(texts.windowTitle);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(texts.heading, this);
    heading->setObjectName(QStringLiteral("heading"));
    // Starts from the label's own font, so only the weight changes and the size stays.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    auto* details = new QLabel(texts.details, this);
    details->setObjectName(QStringLiteral("details"));
    // The details include the version text from the feed. QLabel's default would guess at markup,
    // so it is told to show the characters as they are.
    details->setTextFormat(Qt::PlainText);
    details->setWordWrap(true);
    layout->addWidget(details);

    // An empty QUrl is not valid either, so a release without notes gets no link.
    if (releaseNotes.isValid()) {
        // The address is percent-encoded and the title escaped, so nothing a
        // feed says can become markup of its own.
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(QString::fromUtf8(releaseNotes.toEncoded()).toHtmlEscaped(),
                                         texts.releaseNotes.toHtmlEscaped()),
                                this);
        link->setObjectName(QStringLiteral("releaseNotes"));
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The link goes through the platform's workspace like every address
        // Lumeno opens, so it is not handed to Qt's own opener.
        link->setOpenExternalLinks(false);
        connect(link, &QLabel::linkActivated, this, [this, releaseNotes] { emit releaseNotesRequested(releaseNotes); });
        layout->addWidget(link);
    }

    auto* buttons = new QDialogButtonBox(this);
    // The roles only guide the placement of the buttons here. The box's accepted and rejected
    // signals are not connected; each button reports through its own clicked signal.
    QPushButton* download = buttons->addButton(texts.download, QDialogButtonBox::AcceptRole);
    QPushButton* skip = buttons->addButton(texts.skip, QDialogButtonBox::DestructiveRole);
    QPushButton* later = buttons->addButton(texts.remindLater, QDialogButtonBox::RejectRole);
    download->setObjectName(QStringLiteral("download"));
    skip->setObjectName(QStringLiteral("skip"));
    later->setObjectName(QStringLiteral("remindLater"));
    // Enter chooses the download unless another button has the focus.
    download->setDefault(true);
    connect(download, &QPushButton::clicked, this, [this] { answer(Answer::download); });
    connect(skip, &QPushButton::clicked, this, [this] { answer(Answer::skip); });
    connect(later, &QPushButton::clicked, this, [this] { answer(Answer::remindLater); });
    // Closing the window or pressing Escape puts the decision off.
    connect(this, &QDialog::rejected, this, [this] { answer(Answer::remindLater); });
    layout->addWidget(buttons);
}

void UpdateAvailableDialog::answer(Answer chosen)
{
    if (answered) {
        return;
    }
    // Set before the signal goes out, so a further click or rejection arriving while listeners run
    // finds the decision made. hide() does not emit rejected, so it adds no second answer.
    answered = true;
    hide();
    emit decided(chosen);
}

} // namespace lumeno::platform
