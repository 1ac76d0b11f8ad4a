// The whole lumeno program in an XEmbed-only system tray (trayer, on an X
// server of the test's own), where Qt's tray icon stands in for the
// StatusNotifierItem. trayer publishes no icon colours, so the icon must
// read on the tray's light background by its own form.
#include "Contrast.h"
#include "LumenoEnvironment.h"
#include "SysfsFixture.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto launchDeadline = 30s;
// A light tray, like Xfce's and most light themes' (239/255).
const QColor lightTray(0xef, 0xef, 0xef);

class LumenoInXEmbedTray : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running());
        ASSERT_TRUE(sessionBus.running());
        ASSERT_TRUE(systemBus.running());
        ASSERT_TRUE(home.isValid());
        makeLaptop(sysfs);
        tray = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype",
                                     "request", "--height", "32", "--transparent", "true", "--alpha", "0", "--tint",
                                     "0x" + lightTray.name().mid(1).toStdString(), "--SetDockType", "true"},
            std::map<std::string, std::string>{{"DISPLAY", xvfb.displayName()}});
        ASSERT_TRUE(tray->started());
    }

    void TearDown() override
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.terminate();
            waitUntil([this] { return lumeno.state() == QProcess::NotRunning; }, launchDeadline);
        }
    }

    // The top right corner of the screen, where trayer sits.
    std::optional<QImage> corner()
    {
        ChildProcess import({"/usr/bin/import", "-window", "root", "png:-"}, {{"DISPLAY", xvfb.displayName()}});
        std::string png;
        if (import.waitForExit(png, 10s) != 0) {
            return std::nullopt;
        }
        const QImage screen = QImage::fromData(QByteArray::fromStdString(png));
        if (screen.isNull()) {
            return std::nullopt;
        }
        return screen.copy(screen.width() - 200, 0, 200, 32).convertToFormat(QImage::Format_RGB32);
    }

    XvfbServer xvfb;
    PrivateBus sessionBus{PrivateBus::Kind::session};
    PrivateBus systemBus{PrivateBus::Kind::system};
    QTemporaryDir home;
    SysfsFixture sysfs;
    std::unique_ptr<ChildProcess> tray;
    QProcess lumeno;
};

TEST_F(LumenoInXEmbedTray, TheIconReadsOnALightTray)
{
    QProcessEnvironment environment = lumenoEnvironment(sessionBus, systemBus, home, sysfs);
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb.displayName()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    lumeno.setProcessEnvironment(environment);
    lumeno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lumeno.start(QStringLiteral(LUMENO_TEST_EXECUTABLE), QStringList());
    ASSERT_TRUE(lumeno.waitForStarted());

    // The icon is in once the tray shows pixels that are not its own
    // background (nor the bare root window around it).
    int drawn = 0;
    int legible = 0;
    const bool shown = waitUntil(
        [&] {
            const std::optional<QImage> now = corner();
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
            return drawn >= 40;
        },
        launchDeadline);
    ASSERT_TRUE(shown) << "no icon in the tray (" << drawn << " pixels)";
    // A good part of the icon stands out from the light tray (3:1, what
    // WCAG asks of graphics).
    EXPECT_GE(legible, drawn / 4) << legible << " of " << drawn;
}

} // namespace
} // namespace lumeno::testing
