#pragma once

#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/texts/AutostartLoginItems.h"
#include "platform/linux/texts/CatalogLocalization.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"
#include "platform/linux/texts/QtFonts.h"

namespace lumeno::platform {

class Workspace;

// Texts and what is kept between runs: translations, fonts, user defaults
// and the login item.
class TextsFacilities {
public:
    // `workspace` opens the autostart settings; it must outlive these.
    TextsFacilities(const FacilityContext& context, Workspace& workspace);

    CatalogLocalization localization;
    QtFonts fonts;
    KeyFileUserDefaults userDefaults;
    AutostartLoginItems loginItems;
};

} // namespace lumeno::platform
