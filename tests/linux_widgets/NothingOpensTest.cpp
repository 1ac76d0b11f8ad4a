// The alert that tells what nothing on the desktop could open: its texts, on
// the simulated alerts, and a real message box whose address can be selected.
#include "platform/linux/widgets/MessageBoxAlerts.h"
#include "platform/linux/widgets/NothingOpensAlert.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimLocalization.h"

#include "WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using lumeno::platform::NothingOpensAlert;
using lumeno::testing::waitUntil;

TEST(NothingOpensAlert, SaysWhatCouldNotBeOpenedAndShowsItsAddressOrPath)
{
    struct Case {
        QUrl address;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {QUrl(QStringLiteral("https://lumeno.example/#running-lumeno")), "Couldn’t Open the Address",
         "https://lumeno.example/#running-lumeno"},
        // A path as the person types it, not as a file address.
        {QUrl::fromLocalFile(QStringLiteral("/opt/Lumeno Tools/share/Licenses.txt")), "Couldn’t Open the Location",
         "/opt/Lumeno Tools/share/Licenses.txt"},
        // A password in an address is never shown.
        {QUrl(QStringLiteral("https://someone:secret@lumeno.example/feed")), "Couldn’t Open the Address",
         "https://lumeno.example/feed"},
    };
    lumeno::sim::SimAlerts alerts;
    lumeno::sim::SimLocalization localization;
    NothingOpensAlert alert(alerts, localization);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::size_t before = alerts.shown().size();
        alert.post(c.address);
        EXPECT_EQ(alerts.shown().size(), before) << "shown once the current event is handled, not within it";
        ASSERT_TRUE(waitUntil([&] { return alerts.shown().size() == before + 1; }));
        const lumeno::sim::ShownAlert& shown = alerts.shown().back();
        EXPECT_EQ(shown.messageText, c.message);
        EXPECT_TRUE(shown.informativeText.ends_with(std::string("\n\n") + c.shown)) << shown.informativeText;
        EXPECT_EQ(shown.informativeText.find("secret"), std::string::npos);
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"Close"});
    }
}

TEST(NothingOpensAlert, TheAddressCanBeSelectedInTheMessageBox)
{
    lumeno::platform::MessageBoxAlerts alerts;
    lumeno::sim::SimLocalization localization;
    NothingOpensAlert alert(alerts, localization);

    QString shown;
    Qt::TextInteractionFlags flags;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            shown = label->text();
            flags = label->textInteractionFlags();
        }
        box->buttons().front()->click();
    });
    poll.start(5);

    alert.post(QUrl::fromLocalFile(QStringLiteral("/opt/Lumeno/bin")));
    ASSERT_TRUE(waitUntil([&] { return !poll.isActive(); }));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/opt/Lumeno/bin"))) << shown.toStdString();
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByKeyboard));
}

} // namespace
