#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform {

// A picture the platform draws, shared by whoever shows it: changing it
// changes what every holder shows.
class Image {
public:
    virtual ~Image() = default;

    // A template image is drawn in the colour of its surroundings (the menu
    // bar's text colour, dimmed when its button looks disabled).
    virtual void setTemplate(bool isTemplate) = 0;
    virtual bool isTemplate() const = 0;
    // What assistive technology reads out for the image; absent for none.
    virtual std::optional<std::string> accessibilityDescription() const = 0;
};

// The system's catalogue of symbol images.
class Images {
public:
    virtual ~Images() = default;

    // The symbol called `name`, or null when the system has no such symbol.
    virtual std::shared_ptr<Image> symbol(std::string_view name,
                                          std::optional<std::string> accessibilityDescription) = 0;
};

} // namespace lumeno::platform
