/*
 * Builds sysfs trees on disk and checks which backlight device is picked for a given connector.
 * The tests put devices of different types in different places, then ask chosenFor, which scans
 * the connectors, finds the named one and passes it to the chooser. Because it starts from the
 * files each time, a test can add a better device and ask again.
 */
#include "displayservices/BacklightChooser.h"
#include "displayservices/ConnectorScanner.h"

#include "SysfsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lumeno::displayservices;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

class BacklightChooserTest : public ::testing::Test {
protected:
    std::optional<std::string> chosenFor(const std::string& connectorName)
    {
        SysfsRoot root(sysfs.root());
        std::optional<std::vector<DrmConnector>> connectors = ConnectorScanner(root).scan();
        for (const DrmConnector& connector : connectors.value_or(std::vector<DrmConnector>{})) {
            if (connector.directoryName() == connectorName) {
                std::optional<BacklightDevice> device = BacklightChooser(root).choose(connector);
                return device ? std::optional(device->name) : std::nullopt;
            }
        }
        // An unlisted connector fails the test here, so that a mistyped name can't pass for the
        // nullopt of a connector with no device.
        ADD_FAILURE() << "no connector " << connectorName;
        return std::nullopt;
    }

    SysfsFixture sysfs;
};

TEST_F(BacklightChooserTest, LaptopPanelGetsTheRawDeviceInsideItsFolder)
{
    lumeno::testing::makeLaptop(sysfs);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "intel_backlight");
}

TEST_F(BacklightChooserTest, HybridLaptopPrefersTheFirmwareDeviceOfThePanelsOwnGpu)
{
    lumeno::testing::makeHybridLaptop(sysfs);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "acpi_video0");
}

TEST_F(BacklightChooserTest, PlatformBeatsRawAndFirmwareBeatsPlatform)
{
    // makeLaptop supplies the raw device. The two added below sit outside the GPU's folders and
    // are still chosen, each outranking what was there before.
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    const fs::path platformBus = sysfs.root() / "devices" / "platform";
    sysfs.addBacklight(platformBus / "thinkpad_acpi" / "backlight" / "thinkpad_screen", "platform", 5, 15);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "thinkpad_screen");
    sysfs.addBacklight(platformBus / "virtual" / "backlight" / "acpi_video0", "firmware", 5, 15);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "acpi_video0");
}

TEST_F(BacklightChooserTest, RawDevicesOfAnotherGpuOrAnotherPanelAreNeverChosen)
{
    const fs::path integrated = sysfs.addGpu("0000:00:02.0");
    const fs::path discrete = sysfs.addGpu("0000:01:00.0");
    const fs::path first = sysfs.addConnector(integrated, 0, "eDP-1", {});
    // eDP-2 shares the GPU with eDP-1 but has no device of its own. The raw one inside eDP-1's
    // folder must not be lent to it.
    sysfs.addConnector(integrated, 0, "eDP-2", {});
    sysfs.addBacklight(first / "intel_backlight", "raw", 1, 2);
    sysfs.addBacklight(discrete / "backlight" / "nvidia_0", "raw", 1, 2);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "intel_backlight");
    EXPECT_EQ(chosenFor("card0-eDP-2"), std::nullopt);
}

// A device that does not say what it is still lights the panel, ranked as
// the least trusted kind; one outside the root is never used.
TEST_F(BacklightChooserTest, AnUnknownTypeCountsAsRawAndDevicesOutsideTheRootAreSkipped)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    const fs::path panel = sysfs.addConnector(gpu, 0, "eDP-1", {});
    // Text is appended to the root's path to make a sibling folder; joining with a slash would put
    // it inside the root.
    const fs::path outside = sysfs.root().string() + "-outside";
    // Firmware is the highest rank, so this device would win if the link to it were followed.
    sysfs.write(outside / "type", "firmware\n");
    fs::create_directories(sysfs.root() / "class" / "backlight");
    fs::create_symlink(outside, sysfs.root() / "class" / "backlight" / "escaped");
    EXPECT_EQ(chosenFor("card0-eDP-1"), std::nullopt);
    sysfs.addBacklight(gpu / "backlight" / "odd", "magic", 1, 2);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "odd");
    // Both devices now count as raw, and the one in the panel's own folder wins over the one on
    // its GPU.
    sysfs.addBacklight(panel / "intel_backlight", "raw", 1, 2);
    EXPECT_EQ(chosenFor("card0-eDP-1"), "intel_backlight");
    fs::remove_all(outside);
}

} // namespace
