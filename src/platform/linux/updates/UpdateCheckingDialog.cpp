#include "UpdateCheckingDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeno::platform {

namespace {

constexpr int barWidth = 280;

} // namespace

UpdateCheckingDialog::UpdateCheckingDialog(const Texts& texts)
{
    setObjectName(QStringLiteral("updateCheckingDialog"));
    setWindowTitle(texts.windowTitle);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(texts.heading, this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    // A busy bar: how long a server takes is not known ahead.
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMinimumWidth(barWidth);
    layout->addWidget(bar);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancelButton = buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    connect(cancelButton, &QPushButton::clicked, this, &UpdateCheckingDialog::cancel);
    // Escape and the close box reject the dialog: the same as Cancel.
    connect(this, &QDialog::rejected, this, &UpdateCheckingDialog::cancel);
    layout->addWidget(buttons);
}

void UpdateCheckingDialog::cancel()
{
    if (cancelled) {
        return;
    }
    cancelled = true;
    hide();
    emit cancelRequested();
}

} // namespace lumeno::platform
