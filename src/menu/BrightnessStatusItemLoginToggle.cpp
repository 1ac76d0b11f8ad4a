#include "menu/BrightnessStatusItem.h"

#include "common/ActivateApplication.h"
#include "menu/LoginItemManager.h"

#include <variant>

namespace lumeno {

int BrightnessStatusItem::runAlert(std::string_view message, std::string_view informativeText,
                                   std::initializer_list<std::string_view> buttons)
{
    std::unique_ptr<platform::Alert> alert = facilities.alerts.makeAlert();
    alert->setMessageText(localized(message));
    alert->setInformativeText(localized(informativeText));
    for (const std::string_view button : buttons) {
        alert->addButton(localized(button));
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
    const bool enabling = status != LoginItemStatus::enabled;
    if (enabling) {
        const int answer = runAlert("Open Lumeno at Login?",
                                    "Lumeno will open automatically when you log in to your Mac.",
                                    {"Open at Login", "Cancel"});
        if (answer != platform::alertFirstButtonReturn) {
            updateLoginItem();
            return;
        }
    }

    const LoginItemChange change = loginItems->setEnabled(enabling);
    if (!change) {
        logger.error("Login item update failed: " + change.error().description);
        if (loginItems->status() == LoginItemStatus::requiresApproval) {
            facilities.loginItemSettings.openLoginItemsSettings();
        } else {
            const int answer = runAlert("Unable to Change Login Settings",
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
    updateLoginItem();
}

} // namespace lumeno
