#pragma once

#include <string>

namespace lumeno::platform {

// Writes a fraction as a whole percentage the way the user's current locale
// does ("50%", "50 %", "%50"), rounding ties to the even percent. The locale
// is looked up on every call, so a change of the setting shows at once.
class PercentFormatter {
public:
    virtual ~PercentFormatter() = default;

    // 0.5 is fifty percent.
    virtual std::string percentText(double fraction) const = 0;
};

} // namespace lumeno::platform
