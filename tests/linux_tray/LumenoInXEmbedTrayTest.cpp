// The whole lumeno program in an XEmbed-only system tray (trayer, on an X
// server of the test's own), where Qt's tray icon stands in for the
// StatusNotifierItem. trayer publishes no icon colours, so the icon must
// read on the tray's light background by its own form.
#include "Contrast.h"
#include "LumenoOnXServer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace lumeno::testing {
namespace {

// A light tray, like Xfce's and most light themes' (239/255).
const QColor lightTray(0xef, 0xef, 0xef);
// The top right corner of the screen, where trayer sits.
const QRect trayCorner(1280 - 200, 0, 200, 32);

class LumenoInXEmbedTray : public LumenoOnXServer {
protected:
    void SetUp() override
    {
        LumenoOnXServer::SetUp();
        tray = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype",
                                     "request", "--height", "32", "--transparent", "true", "--alpha", "0", "--tint",
                                     "0x" + lightTray.name().mid(1).toStdString(), "--SetDockType", "true"},
            std::map<std::string, std::string>{{"DISPLAY", xvfb.displayName()}});
        ASSERT_TRUE(tray->started());
    }

    std::unique_ptr<ChildProcess> tray;
};

TEST_F(LumenoInXEmbedTray, TheIconReadsOnALightTray)
{
    ASSERT_NO_FATAL_FAILURE(launch(sessionBus, QStringLiteral("xcb")));

    // The icon is in once the tray shows pixels that are not its own
    // background (nor the bare root window around it).
    // It must also stay the same from one picture to the next: the tray
    // icon's window shows before its picture.
    int drawn = 0;
    int legible = 0;
    std::optional<QImage> last;
    const bool shown = waitUntil(
        [&] {
            std::optional<QImage> now = picture(trayCorner);
            const bool settled = now && last && *now == *last;
            last = now;
            drawn = 0;
            legible = 0;
            for (int y = 0; now && y < now->height(); ++y) {
                for (int x = 0; x < now->width(); ++x) {
                    const QColor pixel = now->pixelColor(x, y);
                    const bool background = contrast(pixel, lightTray) < 1.05;
                    if (background || pixel == QColor(Qt::black)) {
                        continue;
                    }
                    ++drawn;
                    legible += contrast(pixel, lightTray) >= 3.0 ? 1 : 0;
                }
            }
            return drawn >= 40 && settled;
        },
        launchDeadline);
    ASSERT_TRUE(shown) << "no icon in the tray (" << drawn << " pixels)";
    // A good part of the icon stands out from the light tray (3:1, what
    // WCAG asks of graphics).
    EXPECT_GE(legible, drawn / 4) << legible << " of " << drawn;
}

} // namespace
} // namespace lumeno::testing
