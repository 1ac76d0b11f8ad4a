/*
 * Builds the status item with its menu and keeps the entries, the icon and the optional menu
 * window in step. Setup changes are pushed in through updateSetupStatus(), while login and update
 * state is read anew whenever the menu or its window opens. The menu entries double as storage: a
 * window created later takes its first level and status texts from them. Both opening paths run
 * the same sequence, login entry, onRefresh, then update entry, because onRefresh can change
 * `installed`.
 */
#include "menu/BrightnessStatusItem.h"

#include "app/AppUpdater.h"
#include "app/SetupState.h"
#include "menu/LoginItemManager.h"
#include "menu/StatusMenuWindow.h"

#include <utility>

namespace lumeno {

namespace {

constexpr std::string_view logCategory = "menu";
constexpr std::string_view appName = "Lumeno";
constexpr std::string_view toolTipPrefix = "Lumeno: ";
constexpr std::string_view readySymbol = "sun.lefthalf.filled";
constexpr std::string_view attentionSymbol = "exclamationmark.circle";
constexpr std::string_view quitKey = "q";

} // namespace

// The four kept entries exist before the body runs, since installMenu() puts them into the menu.
// The setup entry stays blank until the first updateSetupStatus(), while installMenu() gives the
// update and login entries their titles. `loginItems` must not be null: installMenu() already asks
// it for its status.
BrightnessStatusItem::BrightnessStatusItem(const Facilities& facilities,
                                           std::shared_ptr<LoginItemManager> loginItems,
                                           std::shared_ptr<AppUpdater> updater)
    : facilities(facilities),
      logger(facilities.logSink, facilities.bundle.identifier(), std::string(logCategory)),
      item(facilities.statusBar.makeStatusItem(platform::squareStatusItemLength)),
      loginItems(std::move(loginItems)),
      updater(std::move(updater)),
      setupStatusItem(facilities.menus.makeItem("", "")),
      updateItem(facilities.menus.makeItem("", "")),
      loginItem(facilities.menus.makeItem("", "")),
      percentageItem(facilities.menus.makeItem(std::string(noValueText), ""))
{
    if (platform::StatusButton* button = item->button()) {
        button->setImage(facilities.images.symbol(readySymbol, std::nullopt));
        if (platform::Image* image = button->image()) {
            image->setTemplate(true);
        }
        button->setImagePosition(platform::ImagePosition::imageOnly);
        button->setFont({platform::Font::Family::monospacedDigitSystem, facilities.fonts.systemFontSize(),
                         platform::Font::Weight::regular});
        button->setToolTip(std::string(appName));
        button->setAccessibilityLabel(std::string(appName));
        // No brightness is known yet: the same look as after a failed step.
        button->setAccessibilityValue(std::string(noValueText));
        button->setAppearsDisabled(true);
    }
    installMenu();
}

// Defined here, where StatusMenuWindow is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
BrightnessStatusItem::~BrightnessStatusItem() = default;

std::function<void()> BrightnessStatusItem::menuAction(void (BrightnessStatusItem::*action)())
{
    return weakFactory.weakly(action);
}

void BrightnessStatusItem::installMenu()
{
    platform::Menus& menus = facilities.menus;
    std::unique_ptr<platform::Menu> menu = menus.makeMenu();
    menu->setDelegate(this);
    // The entries' own flags are the truth; the platform must not second-guess them.
    menu->setAutoenablesItems(false);

    percentageItem->setEnabled(false);
    // The member entries are shared with the menu, not moved into it like the fixed ones, because
    // their titles and flags change later through the same objects.
    menu->addItem(percentageItem);
    setupStatusItem->setEnabled(false);
    menu->addItem(setupStatusItem);

    auto checkSetup = menus.makeItem(localized("Check Setup\u2026"), "");
    checkSetup->setAction(menuAction(&BrightnessStatusItem::showSetup));
    menu->addItem(std::move(checkSetup));
    menu->addSeparator();

    auto about = menus.makeItem(localized("About Lumeno"), "");
    about->setAction(menuAction(&BrightnessStatusItem::showAbout));
    menu->addItem(std::move(about));

    loginItem->setAction(menuAction(&BrightnessStatusItem::toggleLoginItem));
    menu->addItem(loginItem);
    updateLoginItem();

    menu->addSeparator();
    updateItem->setTitle(localized("Check for Updates\u2026"));
    updateItem->setAction(menuAction(&BrightnessStatusItem::checkForUpdates));
    menu->addItem(updateItem);
    menu->addSeparator();

    // Quit goes to the application itself, which winds the program down.
    auto quit = menus.makeItem(localized("Quit Lumeno"), std::string(quitKey));
    quit->setAction(quitAction());
    menu->addItem(std::move(quit));

    item->setMenu(std::move(menu));
}

// Captures the application by reference, not `this` or the stored facilities, so the function
// stays valid after both are gone.
std::function<void()> BrightnessStatusItem::quitAction()
{
    // Needs nothing of this item: termination releases it while the action
    // still runs.
    return [&application = facilities.application] { application.terminate(); };
}

std::string BrightnessStatusItem::localized(std::string_view english) const
{
    return facilities.localization.localized(english);
}

void BrightnessStatusItem::updateSetupStatus(const SetupState& state)
{
    // Only remembered here; the update entry picks it up the next time the menu or its window
    // opens.
    installed = state.installed;
    const std::string title = state.title(facilities.localization);
    setupStatusItem->setTitle(title);
    if (menuWindow) {
        menuWindow->setStatus(title);
    }

    platform::StatusButton* button = item->button();
    // Checked after the menu and window have their text, so a missing button costs only the tool
    // tip and the icon.
    if (button == nullptr) {
        return;
    }
    button->setToolTip(std::string(toolTipPrefix) + title);
    button->setImage(facilities.images.symbol(state.isReady() ? readySymbol : attentionSymbol, title));
    // The new symbol replaced the image, so the template flag has to be set again; it lets the
    // menu bar tint the icon for light and dark.
    if (platform::Image* image = button->image()) {
        image->setTemplate(true);
    }
}

void BrightnessStatusItem::updateLoginItem()
{
    // Three looks follow from the status: enabled is checked with the plain title,
    // requiresApproval is unchecked with the longer title, and anything else is unchecked with the
    // plain title.
    const LoginItemStatus status = loginItems->status();
    const bool checked = status == LoginItemStatus::enabled;
    const std::string title = status == LoginItemStatus::requiresApproval
                                  ? localized("Open at Login (Approval Required)")
                                  : localized("Open at Login");
    loginItem->setChecked(checked);
    loginItem->setTitle(title);
    if (menuWindow) {
        menuWindow->setLoginItem(title, checked);
    }
}

void BrightnessStatusItem::menuNeedsUpdate(platform::Menu&)
{
    platform::requireMainThread(facilities.mainQueue, "BrightnessStatusItem::menuNeedsUpdate");
    updateLoginItem();
    onRefresh();
    // After the refresh, which may have pushed a new setup state.
    updateItem->setEnabled(installed && updater->canCheckForUpdates());
}

bool BrightnessStatusItem::isVisible() const
{
    return item->isVisible();
}

void BrightnessStatusItem::showMenuWindow()
{
    platform::requireMainThread(facilities.mainQueue, "BrightnessStatusItem::showMenuWindow");
    // Created on first use and then kept. This comes before the refresh, so that updateLoginItem()
    // and a setup state pushed by onRefresh find the window and fill it in.
    if (!menuWindow) {
        menuWindow = std::make_unique<StatusMenuWindow>(
            StatusMenuWindow::Facilities{facilities.mainQueue, facilities.widgets, facilities.fonts,
                                         facilities.localization, facilities.application},
            StatusMenuWindow::Actions{
                .showSetup = menuAction(&BrightnessStatusItem::showSetup),
                .showAbout = menuAction(&BrightnessStatusItem::showAbout),
                .toggleLoginItem = menuAction(&BrightnessStatusItem::toggleLoginItem),
                .checkForUpdates = menuAction(&BrightnessStatusItem::checkForUpdates),
                .quit = quitAction(),
            });
        // Earlier updates had no window to reach, so the current texts are copied from the menu
        // entries.
        menuWindow->setLevel(percentageItem->title());
        menuWindow->setStatus(setupStatusItem->title());
    }
    // What opening the menu does, in the same order.
    updateLoginItem();
    onRefresh();
    menuWindow->setUpdateEnabled(installed && updater->canCheckForUpdates());
    menuWindow->show();
}

void BrightnessStatusItem::showSetup()
{
    platform::requireMainThread(facilities.mainQueue, "BrightnessStatusItem::showSetup");
    onShowSetup();
}

// Tests neither `installed` nor canCheckForUpdates(); those set the entry's enabled flag on
// opening.
void BrightnessStatusItem::checkForUpdates()
{
    platform::requireMainThread(facilities.mainQueue, "BrightnessStatusItem::checkForUpdates");
    updater->checkForUpdates();
}

} // namespace lumeno
