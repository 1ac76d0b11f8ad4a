// The whole lumeno program in Xfce's panel (4.18) on an X server of the
// test's own: as a StatusNotifierItem in its status tray, and as an XEmbed
// icon where Lumeno finds no watcher, which then takes the colour the tray
// publishes for its icons.
#include "Contrast.h"
#include "LumenoOnXServer.h"
#include "XfcePanel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace lumeno::testing {
namespace {

// The panel along the top of the 1280x800 screen.
const QRect panelStrip(0, 0, 1280, 30);

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The pixels of the panel that are not as they were without Lumeno.
QList<QColor> drawnPixels(const QImage& now, const QImage& before)
{
    QList<QColor> drawn;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            if (!near(now.pixelColor(x, y), before.pixelColor(x, y), 10)) {
                drawn.append(now.pixelColor(x, y));
            }
        }
    }
    return drawn;
}

class LumenoOnXfcePanel : public LumenoOnXServer {
protected:
    void SetUp() override
    {
        LumenoOnXServer::SetUp();
        panel = std::make_unique<XfcePanel>(xvfb.displayName(), sessionBus);
        ASSERT_TRUE(panel->running()) << "xfce4-panel's tray did not start";
        // The panel is drawn once its strip is no longer the bare black root.
        ASSERT_TRUE(waitUntil(
            [this] {
                const std::optional<QImage> strip = picture(panelStrip);
                empty = strip.value_or(QImage());
                return strip && strip->pixelColor(strip->width() / 2, strip->height() / 2) != QColor(Qt::black);
            },
            launchDeadline));
        background = empty.pixelColor(empty.width() / 2, empty.height() / 2);
    }

    // Waits until the icon is drawn and stays the same from one picture to
    // the next (a tray icon's window shows before its picture, and the item
    // changes its icon while Lumeno starts); its pixels.
    QList<QColor> icon()
    {
        QList<QColor> drawn;
        std::optional<QImage> last;
        waitUntil(
            [&] {
                std::optional<QImage> strip = picture(panelStrip);
                drawn = strip ? drawnPixels(*strip, empty) : QList<QColor>();
                const bool settled = strip && last && drawnPixels(*strip, *last).isEmpty();
                last = std::move(strip);
                return drawn.size() >= 40 && settled;
            },
            launchDeadline);
        return drawn;
    }

    std::unique_ptr<XfcePanel> panel;
    QImage empty;
    QColor background;
};

TEST_F(LumenoOnXfcePanel, ShowsALegibleIconInTheStatusTray)
{
    ASSERT_NO_FATAL_FAILURE(launch(sessionBus, QStringLiteral("offscreen")));
    const QList<QColor> drawn = icon();
    ASSERT_GE(drawn.size(), 40) << "no icon in the panel";
    const auto legible = std::count_if(drawn.begin(), drawn.end(),
                                       [this](const QColor& pixel) { return contrast(pixel, background) >= 3.0; });
    EXPECT_GE(legible, drawn.size() / 4) << legible << " of " << drawn.size() << " on " << background.name().toStdString();
}

// Lumeno on a bus of its own finds no watcher and docks Qt's tray icon in
// the panel's XEmbed tray, which publishes a dark icon colour for its light
// theme: the symbol comes in that colour, not in the light outlined form.
TEST_F(LumenoOnXfcePanel, TheXEmbedIconTakesTheColourTheTrayPublishes)
{
    const PrivateBus lumenoOnly(PrivateBus::Kind::session);
    ASSERT_NO_FATAL_FAILURE(launch(lumenoOnly, QStringLiteral("xcb")));
    const QList<QColor> drawn = icon();
    ASSERT_GE(drawn.size(), 40) << "no icon in the panel's XEmbed tray";
    // Xfce's default theme publishes #2e3436 for normal icons.
    const QColor published(0x2e, 0x34, 0x36);
    const auto inTrayColour =
        std::count_if(drawn.begin(), drawn.end(), [&](const QColor& pixel) { return near(pixel, published, 24); });
    const auto lightGlyph = std::count_if(drawn.begin(), drawn.end(),
                                          [](const QColor& pixel) { return near(pixel, QColor(0xbe, 0xbe, 0xbe), 6); });
    EXPECT_GE(inTrayColour, drawn.size() / 4) << inTrayColour << " of " << drawn.size();
    EXPECT_LT(lightGlyph, drawn.size() / 10) << lightGlyph << " of " << drawn.size();
}

} // namespace
} // namespace lumeno::testing
