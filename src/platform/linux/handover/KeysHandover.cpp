/*
 * Frees the brightness keys by changing a desktop's settings one at a time, and later puts the
 * earlier values back. forDesktop() builds the ordered list of changes, each pairing a setting
 * with a function that derives its new value from the old one. handOver() walks the list forwards,
 * storing each old value in the preferences before writing; giveBack() walks it backwards and
 * drops a record once its setting is restored. Those records are the only link between the two, so
 * giving back works from a new object in a later run.
 */
#include "platform/linux/handover/KeysHandover.h"

#include "platform/linux/handover/GSettingsKey.h"
#include "platform/linux/handover/XfconfProperty.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include <algorithm>
#include <ranges>
#include <string_view>

namespace lumeno::platform::handover {

namespace {

constexpr std::string_view gnomeMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr std::string_view cinnamonMediaKeys = "org.cinnamon.desktop.keybindings.media-keys";
constexpr std::string_view emptyList = "[]";

// How a kept value reads in the preferences: the tool's text after a
// marker, or a word for "none of its own".
constexpr std::string_view keptValuePrefix = "value:";
constexpr std::string_view keptDefault = "default";

// Taking over, restoring and isHandedOver() all find a record by this key, so it must come out the
// same for the same setting across runs.
std::string preferenceKey(const DesktopSetting& setting)
{
    return "keysHandedOver." + setting.identifier();
}

// The prefix keeps a real value apart from the marker word: a setting that held the text default
// is stored as value:default, one without a value of its own as plain default. Text in neither
// form decodes to nothing.
std::string encode(const SavedValue& saved)
{
    return saved.value ? std::string(keptValuePrefix) + *saved.value : std::string(keptDefault);
}

std::optional<SavedValue> decode(const std::string& text)
{
    if (text == keptDefault) {
        return SavedValue{};
    }
    if (text.starts_with(keptValuePrefix)) {
        return SavedValue{text.substr(keptValuePrefix.size())};
    }
    return std::nullopt;
}

// XDG_CURRENT_DESKTOP is a colon-separated list. (Split by hand: clang 14,
// which builds the sanitizer tests, cannot compile libstdc++ 12's views.)
bool names(std::string_view currentDesktop, std::string_view desktop)
{
    while (true) {
        const std::size_t colon = currentDesktop.find(':');
        if (currentDesktop.substr(0, colon) == desktop) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        currentDesktop.remove_prefix(colon + 1);
    }
}

// For settings whose new value does not depend on the old one; the saved value is ignored.
auto always(std::string value)
{
    return [value = std::move(value)](const SavedValue&) { return value; };
}

} // namespace

const char* const KeysHandover::stepShortcutPaths[2] = {
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/lumeno-brightness-up/",
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/lumeno-brightness-down/",
};

// Adding b to ['a'] gives ['a', 'b'], and adding it to @as [] gives @as ['b']. Text without a
// bracket pair in order is dropped and a new list is made of the items alone. Items already in the
// list are not looked for, so they would appear twice.
std::string appendToStringList(const std::string& list, const std::vector<std::string>& items)
{
    std::string added;
    for (const std::string& item : items) {
        added += (added.empty() ? "" : ", ") + gvariantString(item);
    }
    const std::size_t close = list.rfind(']');
    const std::size_t open = list.find('[');
    if (close == std::string::npos || open == std::string::npos || open > close) {
        return "[" + added + "]";
    }
    const bool empty = list.find_first_not_of(' ', open + 1) == close;
    // "@as []" is how gsettings prints an empty list; the type prefix stays.
    return list.substr(0, close) + (empty ? "" : ", ") + added + list.substr(close);
}

KeysHandover::KeysHandover(Holder owner, std::vector<Change> changes) : owner(owner), changes(std::move(changes)) {}

KeysHandover::~KeysHandover() = default;

// The tests run in a fixed order and the first match wins, whatever the order of names in
// currentDesktop: a list with both X-Cinnamon and GNOME gets Cinnamon's changes. The order of the
// changes matters too, since handOver() applies them as listed and giveBack() in reverse.
std::optional<KeysHandover> KeysHandover::forDesktop(const std::string& currentDesktop, bool addStepShortcuts,
                                                     const std::string& stepCommand)
{
    std::vector<Change> changes;
    if (names(currentDesktop, "X-Cinnamon")) {
        for (const char* key : {"screen-brightness-up", "screen-brightness-down"}) {
            changes.push_back({std::make_unique<GSettingsKey>(std::string(cinnamonMediaKeys), key),
                               always(std::string(emptyList))});
        }
        return KeysHandover(Holder::cinnamon, std::move(changes));
    }
    if (names(currentDesktop, "XFCE")) {
        changes.push_back({std::make_unique<XfconfProperty>("xfce4-power-manager",
                                                            "/xfce4-power-manager/handle-brightness-keys", "bool"),
                           always("false")});
        return KeysHandover(Holder::xfcePowerManager, std::move(changes));
    }
    if (!names(currentDesktop, "GNOME")) {
        return std::nullopt;
    }
    for (const char* key : {"screen-brightness-up-static", "screen-brightness-down-static"}) {
        changes.push_back(
            {std::make_unique<GSettingsKey>(std::string(gnomeMediaKeys), key), always(std::string(emptyList))});
    }
    if (addStepShortcuts) {
        const struct {
            const char* path;
            const char* name;
            const char* key;
            const char* direction;
        } shortcuts[] = {
            {stepShortcutPaths[0], "Lumeno: brighter", "XF86MonBrightnessUp", "up"},
            {stepShortcutPaths[1], "Lumeno: darker", "XF86MonBrightnessDown", "down"},
        };
        // A custom shortcut is a relocatable schema, so each one's path follows the colon, and its
        // name, command and binding are three separate keys under it.
        const std::string schema = std::string(gnomeMediaKeys) + ".custom-keybinding:";
        for (const auto& shortcut : shortcuts) {
            const std::string relocated = schema + shortcut.path;
            changes.push_back({std::make_unique<GSettingsKey>(relocated, "name"), always(gvariantString(shortcut.name))});
            changes.push_back({std::make_unique<GSettingsKey>(relocated, "command"),
                               always(gvariantString(stepCommand + " step " + shortcut.direction))});
            changes.push_back(
                {std::make_unique<GSettingsKey>(relocated, "binding"), always(gvariantString(shortcut.key))});
        }
        // Last, so that GNOME finds each shortcut complete when it is listed.
        changes.push_back({std::make_unique<GSettingsKey>(std::string(gnomeMediaKeys), "custom-keybindings"),
                           [](const SavedValue& saved) {
                               return appendToStringList(saved.value.value_or(std::string(emptyList)),
                                                         {stepShortcutPaths[0], stepShortcutPaths[1]});
                           }});
    }
    return KeysHandover(Holder::gnome, std::move(changes));
}

// Meant for isHandedOver() and giveBack(), which use only the settings' identities and kept
// values. The holder and the step command given here play no part in those. The step shortcuts are
// included because a past hand-over may have added them, and a setting without a record is passed
// over. The three names are ones forDesktop() knows, so the optional always holds a value.
KeysHandover KeysHandover::everything()
{
    std::vector<Change> all;
    for (const char* desktop : {"GNOME", "X-Cinnamon", "XFCE"}) {
        std::optional<KeysHandover> one = forDesktop(desktop, true, "lumeno");
        std::ranges::move(one->changes, std::back_inserter(all));
    }
    return KeysHandover(Holder::gnome, std::move(all));
}

std::vector<std::string> KeysHandover::commands() const
{
    std::vector<std::string> lines;
    for (const Change& change : changes) {
        // The value to free the keys does not depend on the kept one except
        // for GNOME's list, which shows as if it had been empty.
        lines.push_back(change.setting->commandFor(change.freedValue(SavedValue{})));
    }
    return lines;
}

bool KeysHandover::handOver(KeyFileUserDefaults& preferences)
{
    for (std::size_t done = 0; done < changes.size(); ++done) {
        Change& change = changes[done];
        const std::string key = preferenceKey(*change.setting);
        // A second hand-over keeps the first one's values: those are what
        // the person had.
        std::optional<SavedValue> saved;
        // A record that does not decode is treated as absent: the setting is captured again and
        // the record overwritten.
        if (const std::optional<std::string> kept = preferences.stringForKey(key)) {
            saved = decode(*kept);
        }
        if (!saved) {
            saved = change.setting->capture();
            if (saved) {
                // Stored before the write below, so the old value is already in the preferences
                // when the setting changes.
                preferences.setString(key, encode(*saved));
            }
        }
        if (!saved || !change.setting->write(change.freedValue(*saved))) {
            // Starts with the change that failed, because capture() may have reset its setting,
            // and goes back to the first. With done at 2 it restores 2, 1 and 0: the test compares
            // before the decrement, so the unsigned index never wraps inside the body. A change
            // without a record is left alone.
            for (std::size_t undo = done + 1; undo-- > 0;) {
                restore(changes[undo], preferences);
            }
            return false;
        }
    }
    return true;
}

// The record goes only after the setting is back; when the tool fails it stays, so a later
// giveBack() can try again. No record means nothing to do, which counts as success.
bool KeysHandover::restore(Change& change, KeyFileUserDefaults& preferences)
{
    const std::string key = preferenceKey(*change.setting);
    const std::optional<std::string> kept = preferences.stringForKey(key);
    if (!kept) {
        return true;
    }
    const std::optional<SavedValue> saved = decode(*kept);
    if (saved && !change.setting->restore(*saved)) {
        return false;
    }
    // A record that cannot be read cannot be acted on either; it goes.
    preferences.setString(key, std::nullopt);
    return true;
}

bool KeysHandover::giveBack(KeyFileUserDefaults& preferences)
{
    bool all = true;
    // In reverse, so that GNOME's list loses its shortcuts before they go.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        // restore() stands left of && so that it runs for every change; the other way round, the
        // first failure would skip the rest.
        all = restore(*change, preferences) && all;
    }
    return all;
}

// Asks the preferences, not the desktop. One remaining record is enough, so a give-back that only
// partly worked still counts as handed over and can be repeated.
bool KeysHandover::isHandedOver(const KeyFileUserDefaults& preferences) const
{
    return std::ranges::any_of(changes, [&](const Change& change) {
        return preferences.stringForKey(preferenceKey(*change.setting)).has_value();
    });
}

} // namespace lumeno::platform::handover
