#include "platform/linux/tray/StatusIconRenderer.h"

#include "platform/linux/tray/BundledIcons.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <array>
#include <cmath>

namespace lumeno::platform {

namespace {

// What panels ask for: 16 and 22 on most, 24 on GNOME and waybar's default,
// 32 and 48 on large or high-density panels. Hosts scale the nearest.
constexpr std::array iconSizes{16, 22, 24, 32, 48};
// The glyph's light grey (as in our SVGs) and the dark of its outline: each
// stands out where the other would not.
const QColor lightGlyph(0xbe, 0xbe, 0xbe);
const QColor darkOutline(0x24, 0x24, 0x24);

bool isSymbolic(const QString& iconName)
{
    return iconName.endsWith(QLatin1String("-symbolic"));
}

QImage drawn(QSvgRenderer& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// The same shape, with each pixel's coverage kept and its colour replaced.
QImage tinted(const QImage& shape, const QColor& colour)
{
    QImage image = shape;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

QImage outlined(const QImage& shape)
{
    const QImage outline = tinted(shape, darkOutline);
    // One pixel at 16, growing with the size, so that it reads at every size.
    const int radius = std::max(1, static_cast<int>(std::lround(shape.width() / 16.0)));
    QImage image(shape.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) {
                painter.drawImage(dx, dy, outline);
            }
        }
    }
    painter.drawImage(0, 0, tinted(shape, lightGlyph));
    return image;
}

StatusNotifierPixmap networkOrder(const QImage& image)
{
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierPixmap pixmap{straight.width(), straight.height(), {}};
    pixmap.argb32.resize(static_cast<qsizetype>(straight.width()) * straight.height() * 4);
    auto* bytes = reinterpret_cast<uchar*>(pixmap.argb32.data());
    for (int y = 0; y < straight.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(straight.constScanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            qToBigEndian(row[x], bytes);
            bytes += 4;
        }
    }
    return pixmap;
}

} // namespace

StatusIconRenderer::StatusIconRenderer(const BundledIcons& icons) : icons(icons) {}

QImage StatusIconRenderer::image(const QString& iconName, int size, std::optional<QColor> glyph) const
{
    const QString path = icons.filePath(iconName);
    QSvgRenderer svg(path);
    if (path.isEmpty() || !svg.isValid()) {
        return {};
    }
    const QImage shape = drawn(svg, size);
    if (!isSymbolic(iconName)) {
        return shape;
    }
    return glyph ? tinted(shape, *glyph) : outlined(shape);
}

const QList<StatusNotifierPixmap>& StatusIconRenderer::pixmaps(const QString& iconName)
{
    auto found = rendered.find(iconName);
    if (found == rendered.end()) {
        QList<StatusNotifierPixmap> sizes;
        for (const int size : iconSizes) {
            if (const QImage drawnIcon = image(iconName, size); !drawnIcon.isNull()) {
                sizes.append(networkOrder(drawnIcon));
            }
        }
        found = rendered.insert(iconName, sizes);
    }
    return *found;
}

} // namespace lumeno::platform
