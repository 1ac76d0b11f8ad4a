#pragma once

#include "platform/Image.h"

#include <QString>

#include <optional>
#include <string_view>

namespace lumeno::platform {

// The program's symbol names, each mapped to an icon of ours shipped in the
// bundle (share/lumeno/icons).
class LinuxImages final : public Images {
public:
    std::shared_ptr<Image> symbol(std::string_view name, std::optional<std::string> accessibilityDescription) override;

    // Our icon's base name for a symbol, or absent for a symbol we do not draw.
    static std::optional<QString> iconBaseName(std::string_view symbolName);
};

} // namespace lumeno::platform
