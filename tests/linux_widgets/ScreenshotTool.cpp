// lumeno-screenshots FOLDER: draws the setup window in its main states, the
// About panel and the status menu with the real widgets and the real setup
// window controller, in English, and saves each as a PNG in FOLDER. Run it
// through scripts/screenshots, which gives it an X server of its own.
#include "app/SetupState.h"
#include "menu/AboutCredits.h"
#include "menu/StatusMenuWindow.h"
#include "platform/BuildSettings.h"
#include "platform/linux/desktop/LinuxBundle.h"
#include "platform/linux/desktop/StderrLogSink.h"
#include "platform/linux/texts/CatalogLocalization.h"
#include "platform/linux/texts/QtFonts.h"
#include "platform/linux/widgets/AboutDialogPanel.h"
#include "platform/linux/widgets/ApplicationIcon.h"
#include "platform/linux/widgets/DesktopWidgets.h"
#include "platform/linux/widgets/WidgetWindow.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimWorkspace.h"
#include "setup/SetupWindowController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace lumeno;
using Displays = SetupState::Displays;

// Lets Qt lay out and paint what was just shown.
void settle()
{
    // The loop runs for the full 200 ms because nothing here can tell that painting has finished.
    // The 10 ms sleep between rounds keeps it from spinning, so there are at most about 20 rounds.
    const QDeadlineTimer deadline(200);
    while (!deadline.hasExpired()) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// Waits for the layout before grabbing, so callers only need to show the widget first. A written
// file is named on standard output and a failed one on standard error. The folder is not created
// here, so a missing one makes every save fail.
bool save(QWidget& widget, const std::filesystem::path& file)
{
    settle();
    // The format is named outright, so it does not depend on the file's extension.
    if (!widget.grab().save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "lumeno-screenshots: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// The status item's menu as the tray shows it, with the same entries.
void fillMenu(QMenu& menu, const platform::Localization& localization, const SetupState& state)
{
    // The English text is the lookup key, so each literal must match the catalog's entry exactly.
    const auto text = [&](const char* english) { return QString::fromStdString(localization.localized(english)); };
    menu.addAction(QStringLiteral("50%"))->setEnabled(false);
    menu.addAction(QString::fromStdString(state.title(localization)))->setEnabled(false);
    menu.addAction(text("Check Setup\u2026"));
    menu.addSeparator();
    menu.addAction(text("About Lumeno"));
    QAction* login = menu.addAction(text("Open at Login"));
    login->setCheckable(true);
    login->setChecked(true);
    menu.addSeparator();
    menu.addAction(text("Check for Updates\u2026"));
    menu.addSeparator();
    menu.addAction(text("Quit Lumeno"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options out of argc and argv here, which is why the count is checked
    // afterwards. With "-platform offscreen out" argc falls from 4 to 2 and "out" is left as the
    // folder.
    QApplication qtApplication(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumeno-screenshots FOLDER\n");
        // Differs from the 1 returned at the end, so a caller can tell wrong usage from a picture
        // that was not written.
        return 64;
    }
    const std::filesystem::path folder = argv[1];

    platform::StderrLogSink logSink;
    const platform::Logger logger(logSink, platform::build::bundleIdentifier, "screenshots");
    const platform::LinuxBundle bundle(platform::build::bundleIdentifier, platform::LinuxBundle::runningExecutable());
    const platform::CatalogLocalization localization(bundle.resourceFolder() / "translations",
                                                     QLocale(QLocale::English), {}, logger);
    QApplication::setWindowIcon(platform::applicationIcon(bundle));

    // These locals come before the controller that is given them. They are destroyed in reverse
    // order, so the controller goes first.
    sim::SimScheduler scheduler;
    sim::SimMainQueue mainQueue{scheduler};
    sim::SimApplication application;
    sim::SimWorkspace workspace;
    platform::QtFonts fonts;
    platform::DesktopWidgets widgets{fonts};
    SetupWindowController setup({{mainQueue, widgets, fonts, localization, application}, workspace, bundle});
    // The cast throws std::bad_cast if the window is not a Qt one. The widget is looked up once
    // and serves all the setup shots.
    QWidget& setupWindow = dynamic_cast<platform::WidgetWindow&>(setup.window()).widget();

    const struct {
        const char* file;
        SetupState state;
        bool showsUsageHint;
        bool showsHelp;
    } setupShots[] = {
        {"setup-first-run.png", {false, false, false, Displays::checking}, false, false},
        {"setup-permission.png", {true, false, false, Displays::available}, false, false},
        {"setup-keys-not-ready.png", {true, true, false, Displays::available}, false, true},
        {"setup-no-display.png", {true, true, true, Displays::unavailable}, false, false},
        {"setup-ready.png", {true, true, true, Displays::available}, true, false},
    };
    bool saved = true;
    for (const auto& shot : setupShots) {
        setup.render(shot.state);
        setup.show(shot.showsUsageHint);
        if (shot.showsHelp) {
            // This flips the help open or shut, so the opening before the picture needs the
            // matching call after it. Otherwise the help could still be open in later shots.
            setup.toggleRecovery();
        }
        // save stands on the left so that it runs even after an earlier failure. With the operands
        // swapped, one failed file would skip all the pictures after it.
        saved = save(setupWindow, folder / shot.file) && saved;
        if (shot.showsHelp) {
            setup.toggleRecovery();
        }
        setup.closeSetup();
    }

    platform::AboutDialogPanel about(workspace, fonts, logger, platform::build::version);
    about.orderFrontStandardAboutPanel(platform::AboutPanelOptions{
        "Lumeno", aboutCredits(platform::build::makerWebsite,
                               bundle.resourcePath("Licenses", "txt", "ThirdPartyLicenses"), localization,
                               fonts)});
    // The dialog is fetched after the panel was ordered to the front, since that call is what
    // fills it.
    saved = save(*about.dialog(), folder / "about.png") && saved;
    about.dialog()->hide();

    QMenu menu;
    fillMenu(menu, localization, SetupState{true, true, true, Displays::available});
    // popup returns at once, while exec would block until someone chose an entry. The waiting and
    // painting happen inside save.
    menu.popup(QPoint(40, 40));
    saved = save(menu, folder / "menu.png") && saved;
    menu.hide();

    // The same entries as a window, where no tray shows the icon.
    StatusMenuWindow menuWindow({mainQueue, widgets, fonts, localization, application}, {});
    const SetupState ready{true, true, true, Displays::available};
    // The level, status and login values repeat those given to fillMenu, so both pictures show the
    // same situation.
    menuWindow.setLevel("50%");
    menuWindow.setStatus(ready.title(localization));
    menuWindow.setLoginItem(localization.localized("Open at Login"), true);
    menuWindow.setUpdateEnabled(true);
    menuWindow.show();
    saved = save(dynamic_cast<platform::WidgetWindow&>(menuWindow.window()).widget(), folder / "menu-window.png") &&
            saved;
    menuWindow.window().close();

    return saved ? 0 : 1;
}
