// Alerts run modally on a real QMessageBox and are answered here through its
// widgets, as a user would.
#include "platform/linux/widgets/MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lumeno::platform;

// Waits, inside the alert's own modal loop, for the message box to come up,
// then answers it with `answer`.
class AlertAnswerer {
public:
    explicit AlertAnswerer(std::function<void(QMessageBox&)> answer) : answer(std::move(answer))
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                seen = box->text().toStdString();
                this->answer(*box);
            }
        });
        poll.start();
    }

    std::string seen;

private:
    std::function<void(QMessageBox&)> answer;
    QTimer poll;
};

std::function<void(QMessageBox&)> click(const char* title)
{
    return [title](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == QString::fromUtf8(title)) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
        box.reject();
    };
}

std::function<void(QMessageBox&)> press(Qt::Key key)
{
    return [key](QMessageBox& box) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &event);
    };
}

int run(const std::vector<std::string>& buttons, std::function<void(QMessageBox&)> answer)
{
    MessageBoxAlerts alerts;
    auto alert = alerts.makeAlert();
    alert->setMessageText("Open Lumeno at Login?");
    alert->setInformativeText("Lumeno will open automatically when you log in.");
    for (const std::string& button : buttons) {
        alert->addButton(button);
    }
    AlertAnswerer answerer(std::move(answer));
    const int result = alert->runModal();
    EXPECT_EQ(answerer.seen, "Open Lumeno at Login?");
    return result;
}

TEST(MessageBoxAlert, AnswersWithTheButtonChosenCountedInTheProgramsOrder)
{
    const std::vector<std::string> two{"Open at Login", "Cancel"};
    const std::vector<std::string> three{"Save", "Don't Save", "Cancel"};
    const struct {
        const char* name;
        const std::vector<std::string>& buttons;
        std::function<void(QMessageBox&)> answer;
        int expected;
    } cases[] = {
        {"first clicked", two, click("Open at Login"), 1000},
        {"second clicked", two, click("Cancel"), 1001},
        {"middle of three", three, click("Don't Save"), 1001},
        {"last of three", three, click("Cancel"), 1002},
        {"Return takes the first", three, press(Qt::Key_Return), 1000},
        {"Escape takes the last", two, press(Qt::Key_Escape), 1001},
        {"Escape takes the last of three", three, press(Qt::Key_Escape), 1002},
        {"close box takes the last", three, [](QMessageBox& box) { box.close(); }, 1002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.buttons, c.answer), c.expected);
    }
}

TEST(MessageBoxAlert, WithoutButtonsOffersOkAsTheFirst)
{
    EXPECT_EQ(run({}, [](QMessageBox& box) {
                  ASSERT_EQ(box.buttons().size(), 1);
                  box.buttons().front()->click();
              }),
              1000);
    EXPECT_EQ(run({}, press(Qt::Key_Escape)), 1000);
}

TEST(MessageBoxAlert, ShowsItsTextsAsWrittenAndTheTitlesWithTheirAmpersands)
{
    MessageBoxAlerts alerts;
    auto alert = alerts.makeAlert();
    alert->setMessageText("<b>Unable</b> to Change");
    alert->setInformativeText("Keep <i>Lumeno</i> & try again.");
    alert->addButton("Open & Close");
    alert->addButton("Close");
    QStringList labels;
    QStringList titles;
    AlertAnswerer answerer([&](QMessageBox& box) {
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            // What the user reads, whichever way the label takes its text.
            if (label->textFormat() == Qt::PlainText) {
                labels << label->text();
            } else {
                QTextDocument document;
                document.setHtml(label->text());
                labels << document.toPlainText();
            }
        }
        for (const QAbstractButton* button : box.buttons()) {
            titles << button->text();
        }
        box.reject();
    });
    alert->runModal();
    EXPECT_TRUE(labels.contains(QStringLiteral("<b>Unable</b> to Change")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Keep <i>Lumeno</i> & try again.")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Open && Close")));
}

} // namespace
