/*
 * Keeps boolean settings in memory, so they last only as long as the object.
 */
#pragma once

#include "platform/UserDefaults.h"

#include <map>
#include <optional>
#include <string>

namespace lumeno::sim {

class SimUserDefaults final : public platform::UserDefaults {
public:
    // A key never written, or removed since, reads as false; value() tells that apart from a
    // stored false.
    bool boolForKey(const std::string& key) const override { return value(key).value_or(false); }
    void setBool(const std::string& key, bool newValue) override { values[key] = newValue; }

    // Absent when the key was never written.
    std::optional<bool> value(const std::string& key) const
    {
        auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    void remove(const std::string& key) { values.erase(key); }

private:
    std::map<std::string, bool> values;
};

} // namespace lumeno::sim
