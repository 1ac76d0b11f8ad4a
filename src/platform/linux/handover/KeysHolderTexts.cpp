/*
 * Swaps two of the program's English texts for ones that fit the desktop component holding the
 * brightness keys, and passes other texts to the inner localization unchanged. A lookup compares
 * the text with the two known keys, asks the holder source on a match, and picks the text for that
 * holder. The replacements are catalog keys themselves, so they go through the inner localization
 * too.
 */
#include "platform/linux/handover/KeysHolderTexts.h"

namespace lumeno::platform::handover {

namespace {

// The program's keys these texts replace.
constexpr std::string_view keysNotReadyDetail = "Quit and reopen Lumeno. If needed, follow Permission Help below.";
constexpr std::string_view settingsTitle = "Open System Settings";

constexpr std::string_view generalText =
    "Another program is using the brightness keys, for example xbindkeys or sxhkd. Remove its bindings of the "
    "brightness keys, then click Check Again.";
constexpr std::string_view gnomeText =
    "GNOME’s media keys are using the brightness keys; GNOME’s Settings do not show them. Click “Use Brightness "
    "Keys with Lumeno” to turn them off.";
constexpr std::string_view cinnamonText =
    "Cinnamon is using the brightness keys. Click “Use Brightness Keys with Lumeno” to turn off its brightness "
    "shortcuts.";
// The button quoted here must read as settingsTitleFor() returns it for the same holder, as in the
// Xfce and MATE texts below; otherwise the help points to a button the window does not show.
constexpr std::string_view kdeText =
    "KDE’s power management is using the brightness keys. Click “Open Shortcut Settings”, choose Power Management "
    "and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen Brightness”, then click Check "
    "Again.";
constexpr std::string_view xfceText =
    "Xfce’s Power Manager is using the brightness keys. Click “Use Brightness Keys with Lumeno”, or click “Open "
    "Power Manager Settings” and on the General tab turn off “Handle display brightness keys”, then click Check "
    "Again.";
constexpr std::string_view mateText =
    "MATE’s Power Manager is using the brightness keys and has no setting to give them up. Click “Open Startup "
    "Programs”, turn off “Power Manager”, log out and back in, then click Check Again.";

} // namespace

std::string_view KeysHolderTexts::heldTextFor(std::optional<KeysHolder> holder)
{
    if (!holder) {
        return generalText;
    }
    switch (*holder) {
    case KeysHolder::gnome:
        return gnomeText;
    case KeysHolder::cinnamon:
        return cinnamonText;
    case KeysHolder::kde:
        return kdeText;
    case KeysHolder::xfcePowerManager:
        return xfceText;
    case KeysHolder::matePowerManager:
        return mateText;
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers can warn when a new holder lacks a case.
    return generalText;
}

std::string_view KeysHolderTexts::settingsTitleFor(std::optional<KeysHolder> holder)
{
    // No holder is treated like GNOME, since both keep the general title.
    switch (holder.value_or(KeysHolder::gnome)) {
    case KeysHolder::kde:
        return "Open Shortcut Settings";
    case KeysHolder::xfcePowerManager:
        return "Open Power Manager Settings";
    case KeysHolder::matePowerManager:
        return "Open Startup Programs";
    case KeysHolder::gnome:
    case KeysHolder::cinnamon:
        break;
    }
    return settingsTitle;
}

std::string KeysHolderTexts::localized(std::string_view english) const
{
    // Only an exact match counts: if the program's wording changes, the constant must change with
    // it, or the general text comes through. The holder is asked anew on each match.
    if (english == keysNotReadyDetail) {
        return inner.localized(heldTextFor(holder()));
    }
    if (english == settingsTitle) {
        return inner.localized(settingsTitleFor(holder()));
    }
    return inner.localized(english);
}

} // namespace lumeno::platform::handover
