#pragma once

#include "platform/linux/app/FacilityContext.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimUserDefaults.h"

namespace lumeno::platform {

// Texts and what is kept between runs: translations, fonts, user defaults
// and the login item.
class TextsFacilities {
public:
    explicit TextsFacilities(const FacilityContext&) {}

    // Stand-ins until the texts area lands: English texts, the simulation's
    // text metrics, defaults kept in memory only, a login item that is never
    // written.
    sim::SimLocalization localization;
    sim::SimFonts fonts;
    sim::SimUserDefaults userDefaults;
    sim::SimLoginItems loginItems;
};

} // namespace lumeno::platform
