#include "platform/linux/tray/LinuxImages.h"

#include "platform/linux/tray/LinuxImage.h"

#include <algorithm>
#include <array>

namespace lumeno::platform {

namespace {

struct SymbolIcon {
    std::string_view symbol;
    const char* icon;
};

// Every symbol the program asks for, with the icon of ours that stands for
// it. Each icon exists in four files: as named, -disabled, and both again as
// -symbolic (resources/icons/hicolor/scalable/status).
constexpr std::array symbolIcons{
    SymbolIcon{"sun.lefthalf.filled", "lumeno-brightness"},
    SymbolIcon{"exclamationmark.circle", "lumeno-attention"},
};

} // namespace

std::optional<QString> LinuxImages::iconBaseName(std::string_view symbolName)
{
    const auto found = std::ranges::find(symbolIcons, symbolName, &SymbolIcon::symbol);
    if (found == symbolIcons.end()) {
        return std::nullopt;
    }
    return QString::fromLatin1(found->icon);
}

std::shared_ptr<Image> LinuxImages::symbol(std::string_view name, std::optional<std::string> accessibilityDescription)
{
    std::optional<QString> icon = iconBaseName(name);
    if (!icon) {
        return nullptr;
    }
    return std::make_shared<LinuxImage>(std::move(*icon), std::move(accessibilityDescription));
}

} // namespace lumeno::platform
