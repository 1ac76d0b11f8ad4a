#pragma once

#include "platform/Localization.h"
#include "platform/linux/handover/KeysHolder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform::handover {

// The texts of an X11 session where another program holds the brightness
// keys: the help names the desktop component that holds them only while it
// runs, with the setting that frees them, and otherwise speaks of another
// program in general. The settings button then names what it opens.
class KeysHolderTexts final : public Localization {
public:
    using HolderSource = std::function<std::optional<KeysHolder>()>;

    KeysHolderTexts(const Localization& inner, HolderSource holder) : inner(inner), holder(std::move(holder)) {}

    std::string localized(std::string_view english) const override;

    // The catalog's key for the keys-held text with `holder` running.
    static std::string_view heldTextFor(std::optional<KeysHolder> holder);
    // The catalog's key for the settings button's title.
    static std::string_view settingsTitleFor(std::optional<KeysHolder> holder);

private:
    const Localization& inner;
    HolderSource holder;
};

} // namespace lumeno::platform::handover
