#include "platform/linux/widgets/MessageBoxAlert.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace lumeno::platform {

namespace {

constexpr int iconSize = 64;

QMessageBox::ButtonRole roleOf(std::size_t index, std::size_t count)
{
    if (index == 0) {
        return QMessageBox::AcceptRole;
    }
    return index + 1 == count ? QMessageBox::RejectRole : QMessageBox::ActionRole;
}

// Alert texts can be selected and copied, as the platform's alerts allow:
// an address or path in one is often what the person needs next.
constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

// The box reads its informative text as markup when it looks like some, and
// has no switch for it; its label is found by the name Qt gives it.
void setInformativeTextAsWritten(QMessageBox& box, const QString& text)
{
    box.setInformativeText(text);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(selectable);
    } else {
        box.setInformativeText(Qt::convertFromPlainText(text));
    }
}

} // namespace

int MessageBoxAlert::runModal()
{
    const std::string shownAs = identity();
    if (QWidget* showing = open.find(shownAs)) {
        showing->raise();
        showing->activateWindow();
        return dismissedAnswer();
    }

    QMessageBox box;
    // The program's texts are never markup.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(selectable);
    box.setText(QString::fromStdString(messageText));
    setInformativeTextAsWritten(box, QString::fromStdString(informativeText));
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        box.setIconPixmap(icon.pixmap(iconSize));
    }

    std::vector<QAbstractButton*> choices;
    if (buttons.empty()) {
        choices.push_back(box.addButton(QMessageBox::Ok));
    }
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const QString title = QString::fromStdString(buttons[index]).replace(QLatin1Char('&'), QLatin1String("&&"));
        choices.push_back(box.addButton(title, roleOf(index, buttons.size())));
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(choices.front()));
    box.setEscapeButton(choices.back());

    const OpenAlerts::Showing showing(open, shownAs, box);
    box.exec();

    const auto chosen = std::find(choices.begin(), choices.end(), box.clickedButton());
    if (chosen == choices.end()) {
        // Closed some other way (the session ending, say): as with Escape.
        return dismissedAnswer();
    }
    return alertFirstButtonReturn + static_cast<int>(chosen - choices.begin());
}

std::string MessageBoxAlert::identity() const
{
    // Unit separators keep "a" + "bc" apart from "ab" + "c".
    std::string text = messageText + '\x1f' + informativeText;
    for (const std::string& button : buttons) {
        text += '\x1f' + button;
    }
    return text;
}

int MessageBoxAlert::dismissedAnswer() const
{
    // As with Escape: the last button, or OK when there is none.
    return alertFirstButtonReturn + static_cast<int>(buttons.empty() ? 0 : buttons.size() - 1);
}

} // namespace lumeno::platform
