// Every symbol the program names has our icon in all its variants, in the
// staged bundle, as a picture Qt can draw.
#include "platform/linux/tray/BundledIcons.h"
#include "platform/linux/tray/LinuxImage.h"
#include "platform/linux/tray/LinuxImages.h"
#include "platform/linux/tray/StatusIconRenderer.h"
#include "Contrast.h"
#include "StagedBundle.h"

#include <QFile>
#include <QPainter>
#include <QSettings>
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

// An IconPixmap as a host reads it: ARGB32, most significant byte first.
QImage decoded(const platform::StatusNotifierPixmap& pixmap)
{
    QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(pixmap.argb32.constData());
    for (int y = 0; y < pixmap.height; ++y) {
        for (int x = 0; x < pixmap.width; ++x, bytes += 4) {
            image.setPixelColor(x, y, QColor(bytes[1], bytes[2], bytes[3], bytes[0]));
        }
    }
    return image;
}

// The share of the icon's drawn pixels that stand out from `panel` (3:1,
// what WCAG asks of graphics), once the icon is drawn over it.
double legibleShare(const QImage& icon, const QColor& panel)
{
    QImage shown(icon.size(), QImage::Format_ARGB32);
    shown.fill(panel);
    QPainter(&shown).drawImage(0, 0, icon);
    int drawn = 0;
    int legible = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (icon.pixelColor(x, y).alpha() >= 128) {
                ++drawn;
                legible += contrast(shown.pixelColor(x, y), panel) >= 3.0 ? 1 : 0;
            }
        }
    }
    return drawn == 0 ? 0.0 : static_cast<double>(legible) / drawn;
}

// Hosts that draw pixels do not recolour a symbolic glyph: what they get
// must read on a light panel (Xfce's, 239) and a dark one (GNOME's top bar,
// waybar's default), at every size sent.
TEST(TrayIcons, IconPixmapsReadOnLightAndDarkPanels)
{
    const StagedBundle bundle;
    const platform::BundledIcons icons(bundle);
    platform::StatusIconRenderer renderer(icons);
    const QColor panels[] = {QColor(239, 239, 239), QColor(255, 255, 255), QColor(0, 0, 0), QColor(43, 48, 59)};
    // The status item's icons are template images, sent as the -symbolic
    // variants; the dimmed ones are faint on purpose.
    for (const char* name : {"lumeno-brightness-symbolic", "lumeno-attention-symbolic"}) {
        const QList<platform::StatusNotifierPixmap>& pixmaps = renderer.pixmaps(QString::fromLatin1(name));
        ASSERT_GE(pixmaps.size(), 3) << name;
        QList<int> sizes;
        for (const platform::StatusNotifierPixmap& pixmap : pixmaps) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(pixmap.width));
            ASSERT_EQ(pixmap.width, pixmap.height);
            ASSERT_EQ(pixmap.argb32.size(), pixmap.width * pixmap.height * 4);
            sizes.append(pixmap.width);
            const QImage icon = decoded(pixmap);
            for (const QColor& panel : panels) {
                EXPECT_GE(legibleShare(icon, panel), 0.25) << "on " << panel.name().toStdString();
            }
        }
        // The small sizes panels ask for most, and a large one to scale down.
        EXPECT_TRUE(sizes.contains(16) && sizes.contains(22) && sizes.contains(24) && sizes.contains(48));
    }
}

TEST(TrayIcons, IconPixmapsAreInNetworkByteOrder)
{
    const StagedBundle bundle;
    const platform::BundledIcons icons(bundle);
    platform::StatusIconRenderer renderer(icons);
    // The full-colour sun is amber: read in the wrong order it would be
    // blue, or see-through.
    const QImage sun = decoded(renderer.pixmaps(QStringLiteral("lumeno-brightness")).front());
    const QColor centre = sun.pixelColor(sun.width() / 2 - 2, sun.height() / 2);
    EXPECT_EQ(centre.alpha(), 255);
    EXPECT_GT(centre.red(), centre.blue() + 100) << centre.name().toStdString();
}

// Hosts that look the icon up by name in IconThemePath (waybar and others
// through GTK) accept only a folder with a theme index that lists the
// folder our icons are in.
TEST(TrayIcons, TheIconFolderIsAValidTheme)
{
    const StagedBundle bundle;
    const platform::BundledIcons icons(bundle);
    const QString index = icons.themePath() + QStringLiteral("/hicolor/index.theme");
    ASSERT_TRUE(QFile::exists(index));
    const QSettings theme(index, QSettings::IniFormat);
    const QStringList folders = theme.value(QStringLiteral("Icon Theme/Directories")).toStringList();
    ASSERT_TRUE(folders.contains(QStringLiteral("scalable/status")));
    for (const QString& folder : folders) {
        EXPECT_EQ(theme.value(folder + QStringLiteral("/Type")).toString(), QStringLiteral("Scalable"))
            << folder.toStdString();
        EXPECT_GT(theme.value(folder + QStringLiteral("/Size")).toInt(), 0) << folder.toStdString();
    }
}

TEST(TrayIcons, AnUnknownSymbolHasNoImage)
{
    platform::LinuxImages images;
    EXPECT_EQ(images.symbol("bolt.horizontal", std::nullopt), nullptr);
}

} // namespace
} // namespace lumeno::testing
