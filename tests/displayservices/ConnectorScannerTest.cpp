/*
 * Lays out sysfs trees with SysfsFixture and checks which connectors ConnectorScanner reports from
 * them, in what order and under which ids. A scanning test first adds GPUs and connectors, then
 * calls active(), which opens the tree anew, so changes made between two calls are seen by the
 * second. The last two tests need no tree: they check the id calculation and the choice of the
 * main display on plain values.
 */
#include "displayservices/ConnectorScanner.h"
#include "displayservices/DisplayIdentity.h"
#include "displayservices/MainDisplay.h"

#include "SysfsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lumeno::displayservices;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

// The top bit tells hashed ids from those built out of a card number and a kernel id. The card
// number sits in bits 24 and up, so cards 0 to 127 leave this bit clear.
constexpr std::uint32_t hashedBit = 0x80000000u;

// Keeps the scan's order, so one comparison checks both which connectors were found and how they
// are sorted.
std::vector<std::string> namesOf(const std::vector<DrmConnector>& connectors)
{
    std::vector<std::string> names;
    for (const DrmConnector& connector : connectors) {
        names.push_back(connector.directoryName());
    }
    return names;
}

class ConnectorScannerTest : public ::testing::Test {
protected:
    // A failed scan is recorded as a test failure but still gives an empty list, because a
    // function that returns a value cannot use ASSERT. Callers therefore assert the names or the
    // size before they index the result.
    std::vector<DrmConnector> active()
    {
        SysfsRoot root(sysfs.root());
        std::optional<std::vector<DrmConnector>> connectors = ConnectorScanner(root).activeConnectors();
        EXPECT_TRUE(connectors);
        return connectors.value_or(std::vector<DrmConnector>{});
    }

    SysfsFixture sysfs;
};

TEST_F(ConnectorScannerTest, LaptopPanelIsActiveAndKeepsTheKernelsConnectorID)
{
    lumeno::testing::makeLaptop(sysfs);
    const std::vector<DrmConnector> connectors = active();
    ASSERT_EQ(namesOf(connectors), (std::vector<std::string>{"card0-eDP-1"}));
    // Card 0 adds nothing to the upper bits, so the kernel's 95 comes back unchanged.
    EXPECT_EQ(connectors[0].id, 95u);
    EXPECT_EQ(connectors[0].kind, ConnectorKind::internal);
    EXPECT_TRUE(connectors[0].edid);
}

TEST_F(ConnectorScannerTest, WithoutConnectorIDTheIDIsAStableHashWithTheTopBitSet)
{
    lumeno::testing::makeDesktop(sysfs);
    const std::vector<DrmConnector> first = active();
    // The second scan uses a new scanner, so equal ids cannot come from anything the first scanner
    // remembered.
    const std::vector<DrmConnector> second = active();
    ASSERT_EQ(namesOf(first), (std::vector<std::string>{"card0-DP-1", "card0-DP-2"}));
    EXPECT_NE(first[0].id, first[1].id);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].id, second[i].id);
        EXPECT_EQ(first[i].id & hashedBit, hashedBit);
        EXPECT_EQ(first[i].kind, ConnectorKind::external);
    }
}

TEST_F(ConnectorScannerTest, ConnectorIDsOfDifferentCardsStayApart)
{
    sysfs.addConnector(sysfs.addGpu("0000:00:02.0"), 0, "DP-1", ConnectorSetup().withConnectorID(95));
    sysfs.addConnector(sysfs.addGpu("0000:01:00.0"), 1, "DP-1", ConnectorSetup().withConnectorID(95));
    const std::vector<DrmConnector> connectors = active();
    ASSERT_EQ(connectors.size(), 2u);
    EXPECT_EQ(connectors[0].id, 95u);
    // Card 1 goes into the top byte and 95 is 0x5F in the lower 24 bits, which gives 0x0100005F.
    EXPECT_EQ(connectors[1].id, 0x0100005Fu);
}

// DP-1 keeps 40, so DP-2 moves on to 41. DP-3 then finds its own 41 taken and gets 42, although no
// other connector reported that number. The second scan checks that the same tree gives the same
// result again.
TEST_F(ConnectorScannerTest, ConnectorsReportingOneIDGetDistinctIDsInTheirOrder)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    sysfs.addConnector(gpu, 0, "DP-1", ConnectorSetup().withConnectorID(40));
    sysfs.addConnector(gpu, 0, "DP-2", ConnectorSetup().withConnectorID(40));
    sysfs.addConnector(gpu, 0, "DP-3", ConnectorSetup().withConnectorID(41));
    for (int scan = 0; scan < 2; ++scan) {
        std::vector<lumeno::platform::DisplayID> ids;
        for (const DrmConnector& connector : active()) {
            ids.push_back(connector.id);
        }
        EXPECT_EQ(ids, (std::vector<lumeno::platform::DisplayID>{40, 41, 42}));
    }
}

TEST_F(ConnectorScannerTest, OrderIsCardNumberThenConnectorName)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    // Added out of order on purpose. Compared as text, card10 would come before card2; compared as
    // numbers, it comes last.
    sysfs.addConnector(gpu, 10, "DP-1", {});
    sysfs.addConnector(gpu, 2, "HDMI-A-1", {});
    sysfs.addConnector(gpu, 2, "DP-3", {});
    EXPECT_EQ(namesOf(active()), (std::vector<std::string>{"card2-DP-3", "card2-HDMI-A-1", "card10-DP-1"}));
}

// When no connector of a card says it is enabled, that file is disregarded and a connected status
// together with a usable EDID decides. DP-2 has no EDID, DP-3 is disconnected and the two bytes of
// DP-4 are too short for an EDID block of 128 bytes, so DP-1 alone remains.
TEST_F(ConnectorScannerTest, ACardThatReportsEveryConnectorDisabledCountsConnectedOnesWithAnEdid)
{
    const fs::path nvidia = sysfs.addGpu("0000:01:00.0");
    const auto edid = SysfsFixture::makeEdid("DEL", 1, 1);
    sysfs.addConnector(nvidia, 0, "DP-1", ConnectorSetup().withEnabled("disabled").withEdid(edid));
    sysfs.addConnector(nvidia, 0, "DP-2", ConnectorSetup().withEnabled("disabled"));
    sysfs.addConnector(nvidia, 0, "DP-3",
                       ConnectorSetup().withStatus("disconnected").withEnabled("disabled").withEdid(edid));
    sysfs.addConnector(nvidia, 0, "DP-4", ConnectorSetup().withEnabled("disabled").withEdid({0x00, 0xFF}));
    EXPECT_EQ(namesOf(active()), (std::vector<std::string>{"card0-DP-1"}));
}

// The decision is made per card. The enabled eDP-1 makes the disabled state of HDMI-A-1 on card 0
// count, while card 1 has no enabled connector and so falls back to status and EDID.
TEST_F(ConnectorScannerTest, ACardThatReportsEnabledIsBelievedForItsOtherConnectors)
{
    const fs::path intel = sysfs.addGpu("0000:00:02.0");
    const auto edid = SysfsFixture::makeEdid("DEL", 1, 1);
    sysfs.addConnector(intel, 0, "eDP-1", ConnectorSetup().withEdid(edid));
    // Switched off by the user:
    sysfs.addConnector(intel, 0, "HDMI-A-1", ConnectorSetup().withEnabled("disabled").withEdid(edid));
    const fs::path nvidia = sysfs.addGpu("0000:01:00.0");
    sysfs.addConnector(nvidia, 1, "DP-1", ConnectorSetup().withEnabled("disabled").withEdid(edid));
    EXPECT_EQ(namesOf(active()), (std::vector<std::string>{"card0-eDP-1", "card1-DP-1"}));
}

TEST_F(ConnectorScannerTest, EntriesThatAreNotConnectorsAreIgnored)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    sysfs.addConnector(gpu, 0, "DP-1", {});
    const fs::path classFolder = sysfs.root() / "class" / "drm";
    // Each folder gets a connected status and an enabled state, so its name alone can rule it out.
    // Among the names are a missing card number, an empty connector name, a wrong separator and a
    // card number too large for 32 bits.
    for (const char* name : {"version", "renderD128", "cardX-DP-1", "card0-", "card-DP-1", "card0_DP-1",
                             "card0-DP 1", "card99999999999-DP-1", "card0-DP-1.bak!"}) {
        fs::create_directories(classFolder / name);
        sysfs.write(classFolder / name / "status", "connected\n");
        sysfs.write(classFolder / name / "enabled", "enabled\n");
    }
    EXPECT_EQ(namesOf(active()), (std::vector<std::string>{"card0-DP-1"}));
}

TEST_F(ConnectorScannerTest, AConnectorLinkLeavingTheRootIsIgnored)
{
    // The path starts with the same characters as the root's, so a plain text prefix check would
    // wrongly take it for a place inside the root.
    const fs::path outside = sysfs.root().string() + "-outside";
    sysfs.write(outside / "status", "connected\n");
    sysfs.write(outside / "enabled", "enabled\n");
    fs::create_directories(sysfs.root() / "class" / "drm");
    fs::create_symlink(outside, sysfs.root() / "class" / "drm" / "card0-DP-9");
    EXPECT_TRUE(active().empty());
    // This folder lies beside the fixture's tree, not in it, so the test removes it itself.
    fs::remove_all(outside);
}

TEST_F(ConnectorScannerTest, GarbageInAConnectorsFilesMakesItInactiveOrLosesTheBadPart)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    const fs::path garbled = sysfs.addConnector(gpu, 0, "DP-1", {});
    // The status has to match as a whole; text that merely begins with "connected" does not count.
    sysfs.write(garbled / "status", "connected, probably\n");
    const fs::path odd = sysfs.addConnector(gpu, 0, "DP-2", {});
    sysfs.write(odd / "connector_id", "ninety\n");
    sysfs.write(odd / "edid", std::string(300, '\x7f'));
    // Neither 0 nor 2 to the power of 40 can serve as the kernel's part of an id, so both
    // connectors stay active under hashed ids, as does DP-2 with its "ninety".
    const fs::path zero = sysfs.addConnector(gpu, 0, "DP-3", ConnectorSetup().withConnectorID(0));
    const fs::path huge = sysfs.addConnector(gpu, 0, "DP-4", ConnectorSetup().withConnectorID(1ull << 40));
    const fs::path statusless = sysfs.addConnector(gpu, 0, "DP-5", {});
    sysfs.remove(statusless / "status");

    const std::vector<DrmConnector> connectors = active();
    ASSERT_EQ(namesOf(connectors), (std::vector<std::string>{"card0-DP-2", "card0-DP-3", "card0-DP-4"}));
    EXPECT_FALSE(connectors[0].edid);
    for (const DrmConnector& connector : connectors) {
        EXPECT_EQ(connector.id & hashedBit, hashedBit) << connector.name;
    }
}

// Calls scan() directly, since active() would turn the expected failure into a test failure. An
// empty list and an absent one mean different things to the caller.
TEST_F(ConnectorScannerTest, NoDrmFolderMeansNoDisplaysAndAnUnreadableOneMeansFailure)
{
    SysfsRoot root(sysfs.root());
    std::optional<std::vector<DrmConnector>> none = ConnectorScanner(root).scan();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    sysfs.write(sysfs.root() / "class" / "drm", "not a folder");
    EXPECT_FALSE(ConnectorScanner(root).scan());
}

TEST(DisplayIdentity, IsNeverZero)
{
    EXPECT_NE(displayIDForConnector(0, "DP-1", 0), 0u);
    EXPECT_NE(displayIDForConnector(0, "", std::nullopt), 0u);
    // Card 3 shifted up by 24 bits plus kernel id 7 gives 0x03000007.
    EXPECT_EQ(displayIDForConnector(3, "DP-1", 7), 0x03000007u);
    // A card number that would reach the hashed ids' bit is hashed itself.
    EXPECT_EQ(displayIDForConnector(200, "DP-1", 7) & hashedBit, hashedBit);
}

// An active built-in panel wins wherever it stands in the list. With two of them, as with DSI-1
// and eDP-1, the earlier one is taken, and an empty list gives 0, which no connector may have as
// its id.
TEST(MainDisplay, IsTheBuiltInPanelWhenActiveOtherwiseTheFirstDisplay)
{
    auto connector = [](lumeno::platform::DisplayID id, const char* name) {
        DrmConnector c;
        c.id = id;
        c.name = name;
        // The kind is derived from the name, so the table also covers how eDP, LVDS and DSI are
        // classified.
        c.kind = connectorKind(name);
        return c;
    };
    struct Case {
        std::vector<DrmConnector> active;
        lumeno::platform::DisplayID expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{connector(1, "DP-1"), connector(2, "HDMI-A-1")}, 1},
        {{connector(1, "DP-1"), connector(2, "eDP-1")}, 2},
        {{connector(1, "HDMI-A-1"), connector(2, "LVDS-1")}, 2},
        {{connector(1, "DP-1"), connector(2, "DSI-1"), connector(3, "eDP-1")}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseMainDisplay(c.active), c.expected);
    }
}

} // namespace
