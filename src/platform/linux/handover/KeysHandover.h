#pragma once

#include "platform/linux/handover/DesktopSetting.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {
class KeyFileUserDefaults;
}

namespace lumeno::platform::handover {

// Taking the brightness keys over from a desktop that handles them itself,
// with the person's consent, and giving them back. The desktop's documented
// setting is changed with its own tool; what it held before is kept in
// Lumeno's preferences first, so that giving back puts exactly that back,
// from the setup window or, after Lumeno was removed, from the command line.
//
// On a GNOME session without the global-shortcuts portal (Wayland before
// GNOME 48) no program can have the keys at all, so the hand-over also adds
// two custom shortcuts of GNOME's own that run `lumeno step up|down`.
class KeysHandover {
public:
    // Which desktop's brightness-key handling this is, for the confirmation.
    enum class Holder { gnome, cinnamon, xfcePowerManager };

    // The hand-over for the running desktop (`currentDesktop` as in
    // XDG_CURRENT_DESKTOP), or absent where it has no documented setting
    // for its brightness keys. `stepCommand` is how GNOME runs Lumeno (its
    // launcher's path, quoted); the custom shortcuts are added only with
    // `addStepShortcuts`.
    static std::optional<KeysHandover> forDesktop(const std::string& currentDesktop, bool addStepShortcuts,
                                                  const std::string& stepCommand);
    // Every setting any hand-over changes: what giving back looks at when
    // it cannot know which desktop took the keys.
    static KeysHandover everything();

    KeysHandover(KeysHandover&&) = default;
    KeysHandover& operator=(KeysHandover&&) = default;
    ~KeysHandover();

    Holder holder() const { return owner; }
    // One command per change, as a person would type it.
    std::vector<std::string> commands() const;

    // Changes every setting, keeping what each held first. On a failure the
    // settings changed so far are put back and the answer is false.
    bool handOver(KeyFileUserDefaults& preferences);
    // Puts back every setting with a kept value, and forgets what was kept
    // for those it could put back. False when one could not be.
    bool giveBack(KeyFileUserDefaults& preferences);
    bool isHandedOver(const KeyFileUserDefaults& preferences) const;

    // The custom shortcuts' paths, for the tests and the log.
    static const char* const stepShortcutPaths[2];

private:
    struct Change {
        std::unique_ptr<DesktopSetting> setting;
        // The value that frees the keys, given what the setting held.
        std::function<std::string(const SavedValue&)> freedValue;
    };

    KeysHandover(Holder owner, std::vector<Change> changes);
    bool restore(Change& change, KeyFileUserDefaults& preferences);

    Holder owner;
    std::vector<Change> changes;
};

// A GVariant string list (`as`) as gsettings prints it, with `items` added
// at its end.
std::string appendToStringList(const std::string& list, const std::vector<std::string>& items);

} // namespace lumeno::platform::handover
