// Every single-line text of every shipped catalog, on every desktop it has a
// variant for, fits where the real widgets draw it: the setup window in each
// state and the menu's window, at their fixed widths, measured with Qt's
// font metrics in the font each widget uses (DejaVu Sans under the offscreen
// platform).
#include "menu/StatusMenuWindow.h"
#include "setup/SetupWindowController.h"

#include "platform/linux/texts/CatalogLocalization.h"
#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/DesktopWidgets.h"
#include "platform/linux/widgets/WidgetWindow.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBundle.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimWorkspace.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace lumeno;
using Displays = SetupState::Displays;

const std::filesystem::path shippedCatalogs = LUMENO_TEST_SHIPPED_CATALOGS;
// The window's content margin, which nothing may reach into.
constexpr int margin = 24;

// Every language shipped, with every desktop that has variants of a text
// (none: the general texts).
struct Reader {
    std::string language;
    std::vector<std::string> desktops;
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, as in "de
// on GNOME".
void PrintTo(const Reader& reader, std::ostream* out)
{
    *out << reader.language;
    for (const std::string& desktop : reader.desktops) {
        *out << " on " << desktop;
    }
}

// Pairs each catalog file with six desktop choices, the first being none, so one catalog gives six
// readers.
std::vector<Reader> readers()
{
    std::vector<Reader> made;
    const QStringList catalogs =
        QDir(QString::fromStdString(shippedCatalogs.string())).entryList({QStringLiteral("lumeno_*.qm")});
    // Without this check an empty or wrong folder would quietly give no readers, and nothing would
    // be measured.
    EXPECT_FALSE(catalogs.isEmpty()) << shippedCatalogs;
    for (const QString& catalog : catalogs) {
        // Drops the 7 characters of lumeno_ and the 3 of .qm. For lumeno_pt_BR.qm, 15 characters
        // long, this is mid(7, 5), which gives pt_BR.
        const std::string language = catalog.mid(7, catalog.size() - 10).toStdString();
        for (const char* desktop : {"", "GNOME", "KDE", "XFCE", "MATE", "X-Cinnamon"}) {
            // The empty string becomes an empty list, not a list holding an empty name.
            made.push_back({language, *desktop ? std::vector<std::string>{desktop} : std::vector<std::string>{}});
        }
    }
    return made;
}

// Every combination of three flags and four display values: 2 * 2 * 2 * 4 = 32 states.
std::vector<SetupState> everyState()
{
    std::vector<SetupState> states;
    for (bool installed : {false, true}) {
        for (bool trusted : {false, true}) {
            for (bool tapActive : {false, true}) {
                for (Displays displays :
                     {Displays::checking, Displays::available, Displays::unavailable, Displays::serviceUnavailable}) {
                    states.push_back({installed, trusted, tapActive, displays});
                }
            }
        }
    }
    return states;
}

// The single-line texts and the buttons shown in `frame` that do not fit
// inside its margins, each with how far it reaches.
std::vector<std::string> cutTexts(QWidget& frame)
{
    // Changed texts and visibility ask for a new layout through posted events. Unless these are
    // delivered and the layout activated, the positions read below could still belong to the
    // previous state.
    QCoreApplication::sendPostedEvents();
    if (QLayout* layout = frame.layout()) {
        layout->activate();
    }
    std::vector<std::string> cut;
    const int limit = frame.width() - margin;
    for (QWidget* widget : frame.findChildren<QWidget*>()) {
        // Asks whether the widget would show if the frame did, so parts hidden in the current
        // state are skipped without depending on the frame being on screen.
        if (!widget->isVisibleTo(&frame)) {
            continue;
        }
        // A widget may sit inside nested containers, so its own x() would not be its distance from
        // the frame's edge.
        const int left = widget->mapTo(&frame, QPoint(0, 0)).x();
        int needed = 0;
        QString text;
        // Labels that wrap are left out, since they can grow downwards; being no buttons either,
        // they end in the last branch.
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) {
            text = label->text();
            const QMargins margins = label->contentsMargins();
            needed = label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            // The size hint also covers what the style draws around the text, which font metrics
            // alone would miss.
            needed = button->sizeHint().width();
        } else {
            continue;
        }
        // A text can fail in two ways. In a frame 300 wide the limit is 276: a text needing 80 at
        // 200 reaches 280 and enters the margin, while one needing 80 in a widget only 70 wide is
        // cut wherever it stands.
        if (left + needed > limit || needed > widget->width()) {
            cut.push_back(text.toStdString() + " (needs " + std::to_string(needed) + " at " + std::to_string(left) +
                          ", room to " + std::to_string(limit) + ")");
        }
    }
    return cut;
}

// Members are built in the order declared and destroyed in reverse, so log must stay before
// localization, scheduler before mainQueue, and fonts before widgets. GetParam() already works in
// these initializers because GoogleTest sets the parameter before it constructs the fixture.
class TextsFit : public ::testing::TestWithParam<Reader> {
protected:
    sim::SimLog log;
    platform::CatalogLocalization localization{shippedCatalogs, QLocale(QString::fromStdString(GetParam().language)),
                                               GetParam().desktops, platform::Logger(log, "org.lumeno.Lumeno", "texts")};
    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    platform::QtFonts fonts;
    platform::DesktopWidgets widgets{fonts};
    sim::SimApplication application;
    sim::SimWorkspace workspace;
    sim::SimBundle bundle{"org.lumeno.Lumeno", "/home/someone/Downloads/lumeno"};
};

TEST_P(TextsFit, InTheSetupWindowInEveryState)
{
    SetupWindowController controller({{mainQueue, widgets, fonts, localization, application}, workspace, bundle});
    // The cast to a reference throws if the window is not built from real widgets, so the test
    // cannot go on to measure something else.
    QWidget& frame = dynamic_cast<platform::WidgetWindow&>(controller.window()).widget();
    // One controller goes through all 32 states, with and without help, so a text is also measured
    // after the switch from the state before.
    for (const SetupState& state : everyState()) {
        for (bool withHelp : {false, true}) {
            SCOPED_TRACE(state.title(localization) + (withHelp ? ", help shown" : ""));
            controller.render(state);
            controller.show(true);
            if (withHelp) {
                controller.toggleRecovery();
            }
            EXPECT_EQ(cutTexts(frame), std::vector<std::string>{});
            if (withHelp) {
                // The call toggles, so the help is hidden again here; otherwise the next round
                // would start with it shown and measure the wrong variant.
                controller.toggleRecovery();
            }
        }
    }
    controller.closeSetup();
}

TEST_P(TextsFit, InTheMenuWindow)
{
    StatusMenuWindow menuWindow({mainQueue, widgets, fonts, localization, application}, {});
    QWidget& frame = dynamic_cast<platform::WidgetWindow&>(menuWindow.window()).widget();
    menuWindow.show();
    for (const SetupState& state : everyState()) {
        // These English texts are the keys given to localized(), so what gets measured is the
        // reader's own wording of both.
        for (const char* login : {"Open at Login", "Open at Login (Approval Required)"}) {
            SCOPED_TRACE(state.title(localization) + ", " + login);
            menuWindow.setStatus(state.title(localization));
            menuWindow.setLoginItem(localization.localized(login), false);
            EXPECT_EQ(cutTexts(frame), std::vector<std::string>{});
        }
    }
    menuWindow.window().close();
}

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique.
// The language pt_BR on X-Cinnamon becomes pt_BR_X_Cinnamon.
std::string readerName(const ::testing::TestParamInfo<Reader>& info)
{
    std::string name = info.param.language;
    for (const std::string& desktop : info.param.desktops) {
        name += "_" + desktop;
    }
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedCatalogs, TextsFit, ::testing::ValuesIn(readers()), readerName);

} // namespace
