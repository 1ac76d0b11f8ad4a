// What the setup window tells a person whose desktop holds the brightness
// keys: the setting that frees them on that very desktop.
#include "RecordingLog.h"

#include "platform/linux/texts/CatalogLocalization.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

// Serves as the lookup key: the phrases expected below do not occur in it, so a lookup that handed
// it back unchanged would fail every case.
constexpr std::string_view keysNotReadyDetail = "Quit and reopen Lumeno. If needed, follow Permission Help below.";

TEST(KeyTexts, EachDesktopIsToldItsOwnSettingAndOthersAGeneralSentence)
{
    const struct {
        const char* desktop;
        // A fragment searched for byte for byte, so the curly quotes and apostrophe must match the
        // shipped text exactly.
        const char* says;
    } cases[] = {
        {"GNOME", "org.gnome.settings-daemon.plugins.media-keys screen-brightness-up-static"},
        {"KDE", "“Increase Screen Brightness”"},
        {"XFCE", "“Handle display brightness keys”"},
        {"MATE", "“Power Manager” in Startup Applications"},
        {"X-Cinnamon", "org.cinnamon.desktop.keybindings.media-keys screen-brightness-up"},
        {"sway", "in your desktop’s keyboard or power settings"},
    };
    // Declared outside the loop so that the final check covers messages logged for any of the
    // desktops.
    testing::RecordingLog log;
    for (const auto& c : cases) {
        // The desktop is fixed at construction, hence a new catalog per case; the explicit locale
        // keeps the English phrases independent of the machine's settings.
        const CatalogLocalization texts(LUMENO_TEST_SHIPPED_CATALOGS, QLocale(QStringLiteral("en_US")), {c.desktop},
                                        log.logger());
        const std::string text = texts.localized(keysNotReadyDetail);
        EXPECT_NE(text.find(c.says), std::string::npos) << c.desktop << ": " << text;
        EXPECT_NE(text.find("Check Again"), std::string::npos) << c.desktop << ": " << text;
    }
    EXPECT_TRUE(log.messages.empty());
}

} // namespace
} // namespace lumeno::platform
