/*
 * Replaces one help text, matched by its exact English wording, with instructions for binding the
 * keys by hand while the portal is lacking; the inner localization translates either one.
 */
#include "platform/linux/handover/NoPortalTexts.h"

namespace lumeno::platform::handover {

namespace {

// The program's key of the help below the permission section.
constexpr std::string_view permissionHelp =
    "Remove Lumeno from the permission list. Add it again from Applications, then turn it on.";
constexpr std::string_view bindingHelp =
    "Your desktop has no dialog for Lumeno’s shortcuts. Bind the brightness keys to “lumeno step up” and “lumeno "
    "step down” in its own keyboard settings; once the first step arrives, Lumeno counts the keys as working.";

} // namespace

std::string NoPortalTexts::localized(std::string_view english) const
{
    // The wording is compared first, so other texts never ask about the portal.
    if (english == permissionHelp && lacksPortal()) {
        return inner.localized(bindingHelp);
    }
    return inner.localized(english);
}

} // namespace lumeno::platform::handover
