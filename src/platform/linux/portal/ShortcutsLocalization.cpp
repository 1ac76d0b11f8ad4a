/*
 * Replaces two of the program's permission texts with ones about approving shortcuts in the
 * desktop's dialog. For the waiting text, localized() asks the state source and lets
 * waitingDetailFor() choose the message; the help text has one fixed replacement. Either way the
 * English text chosen is then looked up in the catalog, as are the texts that pass through
 * untouched. The constants here therefore serve as catalog keys, and a reworded one needs the same
 * change in the catalogs.
 */
#include "platform/linux/portal/ShortcutsLocalization.h"

namespace lumeno::platform::portal {

namespace {

// Also what is shown before the portal has answered, so it covers a desktop
// that turns out to have no dialog.
constexpr std::string_view approveText =
    "Click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts in the dialog that your desktop shows. "
    "If it shows none, bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings.";
constexpr std::string_view askingText = "Approve Lumeno’s brightness shortcuts in the dialog that your desktop shows.";
constexpr std::string_view declinedText = "You declined Lumeno’s brightness shortcuts. To use the brightness keys with "
                                          "Lumeno, click “Open Keyboard Settings” and approve them.";
constexpr std::string_view failedText =
    "The desktop portal could not bind Lumeno’s brightness shortcuts. Click “Open Keyboard Settings” to try again, "
    "or bind the brightness keys to “lumeno step up” and “lumeno step down” in your desktop’s keyboard settings.";
constexpr std::string_view unboundText = "Your desktop approved Lumeno’s brightness shortcuts but kept the "
                                         "brightness keys for itself. Follow Keyboard Help below.";
constexpr std::string_view withoutKeysText =
    "Your desktop registered Lumeno’s brightness shortcuts but gave them no key. Click “Open Keyboard Settings”, find "
    "Lumeno’s two brightness shortcuts and assign the brightness keys to them.";
constexpr std::string_view noPortalText =
    "Your desktop offers no global shortcuts to programs. Bind the brightness keys to “lumeno step up” and “lumeno "
    "step down” in its keyboard settings, for example in sway: bindsym XF86MonBrightnessUp exec lumeno step up";
// Replaces permissionHelp whatever the state is.
constexpr std::string_view freeTheKeysText =
    "If your desktop keeps its own binding of the brightness keys, remove it in its keyboard shortcut settings, then "
    "click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.";

} // namespace

// The view returned points into a string literal, so it stays valid for as long as the program
// runs.
std::string_view ShortcutsLocalization::waitingDetailFor(ShortcutsState state)
{
    switch (state) {
    case ShortcutsState::noPortal:
        return noPortalText;
    case ShortcutsState::asking:
        return askingText;
    case ShortcutsState::declined:
        return declinedText;
    case ShortcutsState::failed:
        return failedText;
    case ShortcutsState::unbound:
        return unboundText;
    case ShortcutsState::withoutKeys:
        return withoutKeysText;
    // These states have no text of their own and share approveText. They are listed instead of
    // left to a default, so that a compiler that warns about unhandled enumerators can point out a
    // state added later.
    case ShortcutsState::searching:
    case ShortcutsState::notApproved:
    case ShortcutsState::bound:
    case ShortcutsState::closed:
        break;
    }
    return approveText;
}

std::string ShortcutsLocalization::localized(std::string_view english) const
{
    if (english == waitingDetail) {
        // The state is asked for on each call and not kept: the same key gives askingText while
        // the dialog is open and declinedText once the state has become declined.
        return catalog.localized(waitingDetailFor(state()));
    }
    if (english == permissionHelp) {
        return catalog.localized(freeTheKeysText);
    }
    return catalog.localized(english);
}

} // namespace lumeno::platform::portal
