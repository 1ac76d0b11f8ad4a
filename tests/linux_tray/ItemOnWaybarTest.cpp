// The status item in waybar's tray, in a headless sway: a real host that
// draws what it resolves from the item's IconName and IconThemePath, or from
// its IconPixmap, and logs when it finds neither ("Could not find an icon
// named …" and then draws "image-missing").
#include "HeadlessSway.h"
#include "TrayFixture.h"

#include "platform/linux/tray/LinuxStatusItem.h"

#include <QDBusConnectionInterface>
#include <QImage>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto hostDeadline = 20s;
// waybar's bar across the top of the 1280x800 output, its tray at the right.
const char* const waybarConfiguration =
    R"({"layer": "top", "position": "top", "height": 30, "modules-right": ["tray"], "tray": {"icon-size": 24}})";
const char* const waybarStyle = "window#waybar { background: #2b303b; }\n";
const QRect trayArea(1280 - 200, 0, 200, 30);

class ItemOnWaybar : public TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        ASSERT_TRUE(sway.running()) << "sway did not start:\n" << sway.log("sway");
        waybar = sway.launch({"/usr/bin/waybar", "--config", sway.writeFile("waybar.json", waybarConfiguration).string(),
                              "--style", sway.writeFile("waybar.css", waybarStyle).string()},
                             "waybar", {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
        ASSERT_TRUE(waitUntil(
            [this] {
                return panelBus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
            },
            hostDeadline))
            << "waybar's tray never took the watcher's name:\n" << sway.log("waybar");
        const std::optional<QImage> bare = tray();
        ASSERT_TRUE(bare) << sway.log("grim");
        empty = *bare;
    }

    // The tray's corner of the screen, through grim.
    std::optional<QImage> tray()
    {
        const std::string name = "screen-" + std::to_string(++screenshots) + ".png";
        if (sway.run({"/usr/bin/grim", "-"}, name) != 0) {
            return std::nullopt;
        }
        const QImage screen = QImage::fromData(QByteArray::fromStdString(sway.log(name)));
        if (screen.isNull()) {
            return std::nullopt;
        }
        return screen.copy(trayArea).convertToFormat(QImage::Format_RGB32);
    }

    HeadlessSway sway;
    std::unique_ptr<ChildProcess> waybar;
    QImage empty;
    int screenshots = 0;
};

// Pixels that differ from the empty tray, and among them those of our
// glyph's light grey.
struct Drawn {
    int changed = 0;
    int glyph = 0;
};

Drawn compare(const QImage& now, const QImage& before)
{
    Drawn drawn;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            const QColor p = now.pixelColor(x, y);
            const QColor q = before.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 30) {
                ++drawn.changed;
                const bool grey = std::abs(p.red() - 0xbe) < 16 && std::abs(p.green() - 0xbe) < 16 &&
                                  std::abs(p.blue() - 0xbe) < 16;
                drawn.glyph += grey ? 1 : 0;
            }
        }
    }
    return drawn;
}

TEST_F(ItemOnWaybar, DrawsLumenosOwnIcon)
{
    std::unique_ptr<platform::StatusItem> item = statusBar.makeStatusItem(platform::squareStatusItemLength);
    item->setMenu(menus.makeMenu());
    Drawn drawn;
    const bool shown = waitUntil(
        [&] {
            const std::optional<QImage> now = tray();
            drawn = now ? compare(*now, empty) : Drawn{};
            return drawn.changed >= 40;
        },
        hostDeadline);
    ASSERT_TRUE(shown) << "nothing appeared in the tray:\n" << sway.log("waybar");
    EXPECT_FALSE(dynamic_cast<platform::LinuxStatusItem&>(*item).usesFallback());
    EXPECT_EQ(sway.log("waybar").find("Could not find an icon"), std::string::npos) << sway.log("waybar");
    // The sun's light grey makes up a good part of what was drawn, where
    // "image-missing" would show none of it.
    EXPECT_GE(drawn.glyph, drawn.changed / 5) << drawn.glyph << " of " << drawn.changed;
}

} // namespace
} // namespace lumeno::testing
