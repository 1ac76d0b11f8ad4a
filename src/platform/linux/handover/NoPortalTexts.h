#pragma once

#include "platform/Localization.h"

#include <functional>
#include <string>
#include <string_view>

namespace lumeno::platform::handover {

// The texts of a Wayland session whose compositor has no global-shortcuts
// portal: there is no dialog to approve, so the help says how the keys come
// to Lumeno there (the compositor's own bindings of `lumeno step`). Every
// other text, and every text while a portal answers, is the inner one.
class NoPortalTexts final : public Localization {
public:
    NoPortalTexts(const Localization& inner, std::function<bool()> lacksPortal)
        : inner(inner), lacksPortal(std::move(lacksPortal))
    {
    }

    std::string localized(std::string_view english) const override;

private:
    const Localization& inner;
    std::function<bool()> lacksPortal;
};

} // namespace lumeno::platform::handover
