/*
 * Builds a fixed-width window that offers the status menu's entries as a column of labels and
 * buttons. The constructor creates the widgets, gives each button its callback and stacks them
 * once; afterwards the setters change only texts and flags. A click goes straight to the callback
 * it was given, and the window learns of the outcome only through a later setter call. The height
 * is measured anew whenever the status text changes and before the window is shown.
 */
#include "menu/StatusMenuWindow.h"

#include "common/ActivateApplication.h"
#include "platform/Font.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/Widgets.h"

namespace lumeno {

namespace {

constexpr double contentWidth = 440.0;
constexpr double contentMargin = 24.0;
constexpr double rootSpacing = 10.0;
constexpr double levelPointSize = 20.0;

constexpr std::string_view windowTitle = "Lumeno";
// On GNOME the catalogs name the extension that gives it a tray.
constexpr std::string_view trayNoteText =
    "No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this "
    "window back.";

} // namespace

// Members are initialized in their declaration order, not in the order written here. facilities
// must therefore stay declared first, because makeButton and the widget factories already read it.
// The level shows a dash, and the status and checkbox stay blank, until the setters supply their
// texts.
StatusMenuWindow::StatusMenuWindow(WindowFacilities facilities, Actions actions)
    : facilities(facilities),
      level(facilities.widgets.makeLabel("\u2014")),
      status(facilities.widgets.makeLabel({})),
      trayNote(facilities.widgets.makeWrappingLabel(facilities.localization.localized(trayNoteText))),
      setupButton(makeButton("Check Setup\u2026", std::move(actions.showSetup))),
      aboutButton(makeButton("About Lumeno", std::move(actions.showAbout))),
      loginCheckbox(facilities.widgets.makeCheckbox({}, std::move(actions.toggleLoginItem))),
      updateButton(makeButton("Check for Updates\u2026", std::move(actions.checkForUpdates))),
      quitButton(makeButton("Quit Lumeno", std::move(actions.quit))),
      rootStack(facilities.widgets.makeStack(platform::StackOrientation::vertical)),
      managedWindow(facilities.widgets.makeWindow(platform::Size{contentWidth, contentWidth},
                                                  platform::WindowStyle{.titled = true, .closable = true}))
{
    platform::requireMainThread(facilities.mainQueue, "StatusMenuWindow::StatusMenuWindow");
    managedWindow->setTitle(std::string(windowTitle));

    rootStack->setAlignment(platform::StackAlignment::leading);
    rootStack->setSpacing(rootSpacing);
    managedWindow->setContent(*rootStack, contentMargin);

    // Digits of equal width keep the text from shifting as the level changes.
    level->setFont(platform::Font{platform::Font::Family::monospacedDigitSystem, levelPointSize,
                                  platform::Font::Weight::semibold});
    status->setFont(platform::Font{platform::Font::Family::system, facilities.fonts.systemFontSize(),
                                   platform::Font::Weight::semibold});
    trayNote->setTextColor(platform::SemanticColor::secondaryLabel);

    // In the menu's order.
    platform::View* const content[] = {
        level.get(),         status.get(),       trayNote.get(),     setupButton.get(),
        aboutButton.get(),   loginCheckbox.get(), updateButton.get(), quitButton.get(),
    };
    for (platform::View* view : content) {
        rootStack->addArrangedView(*view);
    }
    // The note wraps at the window's width.
    rootStack->matchWidth(*trayNote);
    // Fitting comes before centring, so the position is worked out from the final height and not
    // from the initial 440 by 440.
    fitToContent();
    managedWindow->center();
}

std::unique_ptr<platform::Button> StatusMenuWindow::makeButton(std::string_view title, std::function<void()> action)
{
    return facilities.widgets.makeButton(facilities.localization.localized(title), std::move(action));
}

void StatusMenuWindow::setLevel(std::string text)
{
    level->setText(std::move(text));
}

// Refits the window, since a new text can change the height the stack needs; the label starts out
// empty.
void StatusMenuWindow::setStatus(std::string text)
{
    status->setText(std::move(text));
    fitToContent();
}

// Sets the box outright instead of flipping it. A click has already flipped it before the action
// runs, so after a cancelled change this call is what restores the real state.
void StatusMenuWindow::setLoginItem(std::string title, bool checked)
{
    loginCheckbox->setTitle(std::move(title));
    loginCheckbox->setChecked(checked);
}

void StatusMenuWindow::setUpdateEnabled(bool enabled)
{
    updateButton->setEnabled(enabled);
}

void StatusMenuWindow::show()
{
    platform::requireMainThread(facilities.mainQueue, "StatusMenuWindow::show");
    fitToContent();
    managedWindow->show();
    activateApplication(facilities.application);
    managedWindow->makeKeyAndOrderFront();
}

// Only the height follows the content; the width stays at 440. The stack must already be the
// window's content, as it is what gets measured.
void StatusMenuWindow::fitToContent()
{
    managedWindow->setContentSize(platform::Size{contentWidth, managedWindow->fittingContentHeight()});
}

} // namespace lumeno
