// Every symbol the program names has our icon in all its variants, in the
// staged bundle, as a picture Qt can draw.
#include "platform/linux/tray/BundledIcons.h"
#include "platform/linux/tray/LinuxImage.h"
#include "platform/linux/tray/LinuxImages.h"
#include "StagedBundle.h"

#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace lumeno::testing {
namespace {

TEST(TrayIcons, EverySymbolHasItsFourIconsInTheBundle)
{
    const StagedBundle bundle;
    const platform::BundledIcons icons(bundle);
    ASSERT_FALSE(icons.themePath().isEmpty());
    platform::LinuxImages images;
    for (const char* symbol : {"sun.lefthalf.filled", "exclamationmark.circle"}) {
        SCOPED_TRACE(symbol);
        const auto image = std::dynamic_pointer_cast<platform::LinuxImage>(images.symbol(symbol, "Ready"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->accessibilityDescription(), std::optional<std::string>("Ready"));
        for (const bool isTemplate : {false, true}) {
            image->setTemplate(isTemplate);
            for (const bool dimmed : {false, true}) {
                const QString name = image->iconName(dimmed);
                EXPECT_EQ(name.endsWith(QLatin1String("-symbolic")), isTemplate);
                const QString path = icons.filePath(name);
                ASSERT_FALSE(path.isEmpty()) << name.toStdString();
                EXPECT_TRUE(path.startsWith(icons.themePath()));
                QSvgRenderer renderer(path);
                EXPECT_TRUE(renderer.isValid()) << path.toStdString();
            }
        }
        EXPECT_NE(image->iconName(true), image->iconName(false));
    }
}

TEST(TrayIcons, AnUnknownSymbolHasNoImage)
{
    platform::LinuxImages images;
    EXPECT_EQ(images.symbol("bolt.horizontal", std::nullopt), nullptr);
}

} // namespace
} // namespace lumeno::testing
