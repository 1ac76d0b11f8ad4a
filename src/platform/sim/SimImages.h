/*
 * Makes image objects that hold a symbol name, a description and a template flag, with no pixels
 * behind them. SimImages creates a new one for each request, unless the name is in its missing
 * set.
 */
#pragma once

#include "platform/Image.h"

#include <set>
#include <string>

namespace lumeno::sim {

class SimImage final : public platform::Image {
public:
    SimImage(std::string symbolName, std::optional<std::string> accessibilityDescription)
        : name(std::move(symbolName)), description(std::move(accessibilityDescription))
    {
    }

    void setTemplate(bool value) override { templateImage = value; }
    bool isTemplate() const override { return templateImage; }
    std::optional<std::string> accessibilityDescription() const override { return description; }

    const std::string& symbolName() const { return name; }

private:
    std::string name;
    std::optional<std::string> description;
    bool templateImage = false;
};

// Knows every symbol name except those a test declares missing.
class SimImages final : public platform::Images {
public:
    // Affects later symbol() calls only; images already handed out stay as they are. Repeating a
    // call with the same value changes nothing.
    void setMissing(const std::string& symbolName, bool missing)
    {
        if (missing) {
            missingSymbols.insert(symbolName);
        } else {
            missingSymbols.erase(symbolName);
        }
    }

    std::shared_ptr<platform::Image> symbol(std::string_view name,
                                            std::optional<std::string> accessibilityDescription) override
    {
        // Null is how a caller learns that the symbol does not exist.
        if (missingSymbols.contains(name)) {
            return nullptr;
        }
        return std::make_shared<SimImage>(std::string(name), std::move(accessibilityDescription));
    }

private:
    // The transparent std::less<> lets contains() take a string_view without building a
    // std::string.
    std::set<std::string, std::less<>> missingSymbols;
};

} // namespace lumeno::sim
