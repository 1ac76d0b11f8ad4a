#pragma once

#include "platform/Localization.h"
#include "platform/linux/portal/GlobalShortcutsClient.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace lumeno::platform::portal {

// The texts of a Wayland session. The program asks for its permission texts
// in terms of a system that grants access in its settings; here access is a
// pair of shortcuts the person approves in the desktop's dialog, so what to
// say depends on where that stands (no portal, declined, approved but not
// bound …). Those texts are messages of their own in the catalogs, with a
// variant per desktop where the desktop's own binding of the keys is in the
// way; every other text is the catalog's as it is.
//
// A text is read when the program renders it, so it says what held then.
class ShortcutsLocalization final : public Localization {
public:
    // The program's keys these texts replace.
    static constexpr std::string_view waitingDetail = "Turn on Lumeno in System Settings.";
    static constexpr std::string_view permissionHelp =
        "Remove Lumeno from the permission list. Add it again from Applications, then turn it on.";

    using StateSource = std::function<ShortcutsState()>;

    ShortcutsLocalization(const Localization& catalog, StateSource state)
        : catalog(catalog), state(std::move(state))
    {
    }

    std::string localized(std::string_view english) const override;

    // The catalog's key for the waiting text in `state`.
    static std::string_view waitingDetailFor(ShortcutsState state);

private:
    const Localization& catalog;
    StateSource state;
};

} // namespace lumeno::platform::portal
