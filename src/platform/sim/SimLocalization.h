/*
 * Translates by exact lookup of the English text, falls back to that text itself, and counts each
 * lookup, found or not.
 */
#pragma once

#include "platform/Localization.h"

#include <map>
#include <string>

namespace lumeno::sim {

// English unless a translation was added for the key.
class SimLocalization final : public platform::Localization {
public:
    void addTranslation(std::string english, std::string translated)
    {
        // Adding the same key again replaces its translation.
        table[std::move(english)] = std::move(translated);
    }

    std::string localized(std::string_view english) const override
    {
        ++lookups;
        auto found = table.find(english);
        return found == table.end() ? std::string(english) : found->second;
    }

    int lookupCount() const { return lookups; }

private:
    std::map<std::string, std::string, std::less<>> table;
    // Mutable because localized() is const yet has to count.
    mutable int lookups = 0;
};

} // namespace lumeno::sim
