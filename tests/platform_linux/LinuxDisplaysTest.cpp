/*
 * Checks the display list built from a fake sysfs tree: counting and filling, the choice of the
 * main display, error results and the rules for registering callbacks. The last test goes further
 * and joins that list to the brightness library through a DisplayManager, the ids being the link
 * between the two.
 */
#include "platform/linux/LinuxDisplays.h"

#include "brightness/DisplayManager.h"
#include "brightness/DisplayServices.h"
#include "platform/shared/PosixDynamicLibraries.h"

#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using lumeno::platform::DisplayID;
using lumeno::platform::LinuxDisplays;
using lumeno::platform::statusSuccess;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

// The ids start as 0 so that slots the call leaves alone can be recognised: two displays and room
// for four give {110, 95, 0, 0} with filled at 2.
std::vector<DisplayID> fill(LinuxDisplays& displays, std::size_t room, std::uint32_t& filled)
{
    std::vector<DisplayID> ids(room, 0);
    EXPECT_EQ(displays.activeDisplayList(ids, filled), statusSuccess);
    return ids;
}

TEST(LinuxDisplays, CountsFillsAndPicksTheMainDisplay)
{
    SysfsFixture sysfs;
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    // Three levels above the panel is the GPU's directory, so DP-1 joins the same card.
    const fs::path gpu = laptop.panel.parent_path().parent_path().parent_path();
    sysfs.addConnector(gpu, 0, "DP-1", ConnectorSetup().withConnectorID(110));
    LinuxDisplays displays(sysfs.root());

    std::uint32_t count = 0;
    // An empty list asks for the number of displays and fills nothing.
    ASSERT_EQ(displays.activeDisplayList({}, count), statusSuccess);
    EXPECT_EQ(count, 2u);
    std::uint32_t filled = 0;
    EXPECT_EQ(fill(displays, 2, filled), (std::vector<DisplayID>{110, 95}));
    EXPECT_EQ(filled, 2u);
    // With too little room the call still succeeds, and filled tells what was written (1), not how
    // many displays exist (2).
    EXPECT_EQ(fill(displays, 1, filled), (std::vector<DisplayID>{110}));
    EXPECT_EQ(filled, 1u);
    EXPECT_EQ(fill(displays, 4, filled), (std::vector<DisplayID>{110, 95, 0, 0}));
    EXPECT_EQ(filled, 2u);
    // The panel, although it comes second.
    EXPECT_EQ(displays.mainDisplayID(), 95u);
    EXPECT_EQ(lumeno::systemActiveDisplayIDs(displays), (std::vector<DisplayID>{110, 95}));
}

TEST(LinuxDisplays, AMachineWithoutGraphicsHasNoDisplaysAndAnUnreadableListIsAnError)
{
    SysfsFixture sysfs;
    LinuxDisplays displays(sysfs.root());
    // Starts at 7 so that the 0 below must have been written by the call.
    std::uint32_t count = 7;
    EXPECT_EQ(displays.activeDisplayList({}, count), statusSuccess);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(displays.mainDisplayID(), 0u);

    // A plain file where a directory belongs makes the listing fail, while a tree without graphics
    // is a success with zero displays.
    sysfs.write(sysfs.root() / "class" / "drm", "garbage");
    EXPECT_NE(displays.activeDisplayList({}, count), statusSuccess);
    EXPECT_TRUE(lumeno::systemActiveDisplayIDs(displays).empty());
    EXPECT_EQ(displays.mainDisplayID(), 0u);
}

void ignore(DisplayID, bool, void*) {}
void alsoIgnore(DisplayID, bool, void*) {}

TEST(LinuxDisplays, ARegistrationIsTheCallbackWithItsUserInfo)
{
    SysfsFixture sysfs;
    LinuxDisplays displays(sysfs.root());
    int first = 0;
    int second = 0;
    EXPECT_EQ(displays.registerReconfigurationCallback(ignore, &first), statusSuccess);
    EXPECT_EQ(displays.registerReconfigurationCallback(ignore, &second), statusSuccess);
    EXPECT_EQ(displays.registerReconfigurationCallback(alsoIgnore, &first), statusSuccess);
    // Callback and user info together form the key: this pair is already registered, though each
    // half could be reused above.
    EXPECT_NE(displays.registerReconfigurationCallback(ignore, &first), statusSuccess);
    EXPECT_NE(displays.registerReconfigurationCallback(nullptr, &first), statusSuccess);
    EXPECT_EQ(displays.removeReconfigurationCallback(ignore, &first), statusSuccess);
    // The pair is gone after the first removal, but the one with &second is untouched and can
    // still be removed.
    EXPECT_NE(displays.removeReconfigurationCallback(ignore, &first), statusSuccess);
    EXPECT_EQ(displays.removeReconfigurationCallback(ignore, &second), statusSuccess);
}

// The program's own path: the display list from the platform, brightness
// through the library loaded with the real dynamic loader. Both must mean
// the same display by the same id.
TEST(LinuxDisplays, TheProgramsDisplayManagerSeesThePanelThroughTheLibrary)
{
    SysfsFixture sysfs;
    lumeno::testing::HybridLaptop laptop = lumeno::testing::makeHybridLaptop(sysfs);
    const fs::path discrete = sysfs.root() / "devices" / "pci0000:00" / "0000:01:00.0";
    sysfs.addConnector(discrete, 1, "DP-1", ConnectorSetup()); // no DDC: not readable
    ::setenv("LUMENO_SYSFS_ROOT", sysfs.root().c_str(), 1);
    ::setenv("LUMENO_DDC_LIBRARY", "/nonexistent/libddcutil.so.4", 1);
    // The variables have to be set before this call, which takes the sysfs root from them.
    LinuxDisplays displays = LinuxDisplays::fromEnvironment();
    lumeno::platform::PosixDynamicLibraries libraries;
    std::shared_ptr<lumeno::DisplayServices> service =
        lumeno::DisplayServices::create(libraries, LUMENO_DISPLAYSERVICES_LIBRARY);
    ASSERT_TRUE(service);

    // Both lambdas hold displays by reference, so it must outlive the manager; being declared
    // earlier, it does.
    lumeno::DisplayManager manager{service, [&] { return lumeno::systemActiveDisplayIDs(displays); },
                                   [&] { return displays.mainDisplayID(); }};
    const std::vector<lumeno::BrightnessDisplay> readable = manager.readableDisplays();
    ASSERT_EQ(readable.size(), 1u);
    EXPECT_EQ(readable[0].id, displays.mainDisplayID());
    EXPECT_EQ(manager.referenceBrightness(readable), 0.6f);
    EXPECT_EQ(manager.applyBrightness(0.3f, readable), 1u);
    // 0.3 arrives in the firmware's file as 30, a scale on which full brightness is 100.
    EXPECT_EQ(sysfs.read(laptop.firmware / "brightness"), "30");

    service.reset();
    ::unsetenv("LUMENO_SYSFS_ROOT");
    ::unsetenv("LUMENO_DDC_LIBRARY");
}

} // namespace
