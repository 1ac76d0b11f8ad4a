#pragma once

#include <string>
#include <string_view>

namespace lumeno::platform {

// Looks up user-visible texts in the application's string table for the
// current locale. The English text is the key and the fallback.
class Localization {
public:
    virtual ~Localization() = default;
    virtual std::string localized(std::string_view english) const = 0;
};

} // namespace lumeno::platform
