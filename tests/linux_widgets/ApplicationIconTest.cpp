// Lumeno's windows carry the icon shipped in its bundle.
#include "platform/linux/desktop/LinuxBundle.h"
#include "platform/linux/widgets/ApplicationIcon.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using lumeno::platform::applicationIcon;
using lumeno::platform::LinuxBundle;

TEST(ApplicationIcon, ComesFromTheBundlesIconTheme)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const std::filesystem::path root = tree.path().toStdString();
    const LinuxBundle bundle("org.lumeno.Lumeno", root / "bin" / "lumeno");
    EXPECT_TRUE(applicationIcon(bundle).pixmap(32).isNull()) << "no icon shipped, none in the test's theme";

    const std::filesystem::path apps = root / "share" / "lumeno" / "icons" / "hicolor" / "scalable" / "apps";
    std::filesystem::create_directories(apps);
    std::ofstream(apps / "org.lumeno.Lumeno.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16"/></svg>)";
    const QPixmap drawn = applicationIcon(bundle).pixmap(32);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.width(), 32);
}

} // namespace
