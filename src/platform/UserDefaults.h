#pragma once

#include <string>

namespace lumeno::platform {

// The user's persistent preferences.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // An absent key reads as false.
    virtual bool boolForKey(const std::string& key) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
};

} // namespace lumeno::platform
