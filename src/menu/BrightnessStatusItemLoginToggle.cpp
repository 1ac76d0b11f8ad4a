/*
 * Switches opening at login on or off when its menu entry is chosen. toggleLoginItem reads the
 * current status and either opens the system's settings, when approval is pending, or passes the
 * wanted state to changeLoginItem. That method confirms an enabling with the user, applies it
 * through the login item manager and deals with a failure, using runAlert for both dialogs. The
 * entry is updated last, after any alert has closed.
 */
#include "menu/BrightnessStatusItem.h"

#include "common/ActivateApplication.h"
#include "menu/LoginItemManager.h"

#include <variant>

namespace lumeno {

// Works from its parameters alone, so it does not depend on the item outliving the modal loop. The
// result is alertFirstButtonReturn plus the button's index: for {"Open at Login", "Cancel"},
// Cancel gives 1001.
int BrightnessStatusItem::runAlert(const Facilities& facilities, std::string_view message,
                                   std::string_view informativeText, std::initializer_list<std::string_view> buttons)
{
    platform::Localization& localization = facilities.localization;
    std::unique_ptr<platform::Alert> alert = facilities.alerts.makeAlert();
    alert->setMessageText(localization.localized(message));
    alert->setInformativeText(localization.localized(informativeText));
    for (const std::string_view button : buttons) {
        alert->addButton(localization.localized(button));
    }
    activateApplication(facilities.application);
    return alert->runModal();
}

void BrightnessStatusItem::toggleLoginItem()
{
    platform::requireMainThread(facilities.mainQueue, "BrightnessStatusItem::toggleLoginItem");

    const LoginItemStatus status = loginItems->status();
    if (status == LoginItemStatus::requiresApproval) {
        // Only the user can approve it there; unregistering would lose it.
        facilities.loginItemSettings.openLoginItemsSettings();
        updateLoginItem();
        return;
    }
    // Every status still possible here except enabled counts as off, so the click asks to enable.
    const bool enabling = status != LoginItemStatus::enabled;
    // What the person answers in an alert counts even when a termination
    // during its modal loop releases this item: the change goes on without
    // it, and only the entry's own update needs it still there.
    const WeakPtr<BrightnessStatusItem> self = weakFactory.weakPtr();
    changeLoginItem(facilities, loginItems, logger, enabling);
    if (self) {
        updateLoginItem();
    }
}

// The parameters are copies that hide the members of the same name; the shared manager thus stays
// alive if an alert outlasts the item.
void BrightnessStatusItem::changeLoginItem(Facilities facilities, std::shared_ptr<LoginItemManager> loginItems,
                                           platform::Logger logger, bool enabling)
{
    if (enabling) {
        const int answer = runAlert(facilities, "Open Lumeno at Login?",
                                    "Lumeno will open automatically when you log in to your Mac.",
                                    {"Open at Login", "Cancel"});
        if (answer != platform::alertFirstButtonReturn) {
            return;
        }
    }

    // setEnabled reads the status again, so a registration made while the alert was open is not
    // repeated.
    const LoginItemChange change = loginItems->setEnabled(enabling);
    if (!change) {
        logger.error("Login item update failed: " + change.error().description);
        // A failed call can still leave the item awaiting approval, which only the settings can
        // resolve.
        if (loginItems->status() == LoginItemStatus::requiresApproval) {
            facilities.loginItemSettings.openLoginItemsSettings();
        } else {
            const int answer = runAlert(facilities, "Unable to Change Login Settings",
                                        "Keep Lumeno in your Applications folder and try again. You can also "
                                        "check Login Items in System Settings.",
                                        {"Open Login Items Settings", "Close"});
            if (answer == platform::alertFirstButtonReturn) {
                facilities.loginItemSettings.openLoginItemsSettings();
            }
        }
    } else if (change.value() == LoginItemStatus::requiresApproval) {
        facilities.loginItemSettings.openLoginItemsSettings();
    }
}

} // namespace lumeno
