#pragma once

#include "platform/Image.h"

#include <QString>

#include <optional>
#include <string>

namespace lumeno::platform {

// A symbol image as one of our own icons. Panels look icons up by name, so
// the image is only a name and the flags that choose its variant.
class LinuxImage final : public Image {
public:
    LinuxImage(QString iconBaseName, std::optional<std::string> accessibilityDescription)
        : baseName(std::move(iconBaseName)), description(std::move(accessibilityDescription))
    {
    }

    void setTemplate(bool value) override { templateImage = value; }
    bool isTemplate() const override { return templateImage; }
    std::optional<std::string> accessibilityDescription() const override { return description; }

    // The icon to show: dimmed for a button that looks disabled; a template
    // image is the -symbolic variant, which hosts recolour with the panel's
    // text colour (and which reads on light and dark panels where they
    // cannot).
    QString iconName(bool dimmed) const
    {
        QString name = baseName;
        if (dimmed) {
            name += QLatin1String("-disabled");
        }
        if (templateImage) {
            name += QLatin1String("-symbolic");
        }
        return name;
    }

private:
    QString baseName;
    std::optional<std::string> description;
    bool templateImage = false;
};

} // namespace lumeno::platform
