#pragma once

#include "platform/PercentFormatter.h"
#include "platform/shared/IcuPercentFormatter.h"

#include <string>

namespace lumeno::sim {

// The desktop's ICU formatting, in a locale the simulation sets.
class SimPercentFormatter final : public platform::PercentFormatter {
public:
    // An ICU or POSIX locale name such as "en_US", "de_DE" or "tr_TR.UTF-8".
    void setLocale(std::string value) { localeName = std::move(value); }
    const std::string& locale() const { return localeName; }

    std::string percentText(double fraction) const override
    {
        return platform::IcuPercentFormatter::format(fraction, localeName);
    }

private:
    std::string localeName = "en_US";
};

} // namespace lumeno::sim
