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

    box.exec();

    const auto chosen = std::find(choices.begin(), choices.end(), box.clickedButton());
    // Closed some other way (the session ending, say): as with Escape.
    const auto index = chosen == choices.end() ? choices.size() - 1 : static_cast<std::size_t>(chosen - choices.begin());
    return alertFirstButtonReturn + static_cast<int>(index);
}

} // namespace lumeno::platform
