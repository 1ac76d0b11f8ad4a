/*
 * Checks how a connector in a sysfs tree leads to the number of its monitor's I2C bus. busOf()
 * scans the tree, picks the connector by directory name and hands it to DdcBusLocator, while the
 * last test passes names straight to busNumber().
 */
#include "displayservices/ConnectorScanner.h"
#include "displayservices/DdcBusLocator.h"

#include "SysfsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lumeno::displayservices;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

class DdcBusLocatorTest : public ::testing::Test {
protected:
    // Uses scan() and not activeConnectors(), so an inactive connector can be looked up too. A
    // missing connector also gives no bus, but is recorded as a failure so that the two cases stay
    // apart.
    std::optional<unsigned> busOf(const std::string& connectorName)
    {
        SysfsRoot root(sysfs.root());
        for (const DrmConnector& connector : ConnectorScanner(root).scan().value_or(std::vector<DrmConnector>{})) {
            if (connector.directoryName() == connectorName) {
                return DdcBusLocator(root).busFor(connector);
            }
        }
        ADD_FAILURE() << "no connector " << connectorName;
        return std::nullopt;
    }

    SysfsFixture sysfs;
};

TEST_F(DdcBusLocatorTest, FindsTheBusThroughTheDdcLinkOrAnAdapterInsideTheConnector)
{
    lumeno::testing::makeDesktop(sysfs);
    EXPECT_EQ(busOf("card0-DP-1"), 5u);
    EXPECT_EQ(busOf("card0-DP-2"), 6u);
    EXPECT_EQ(busOf("card0-HDMI-A-1"), std::nullopt);
}

TEST_F(DdcBusLocatorTest, FindsTheAdapterNamedAfterTheDisplayPortAuxChannel)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    const fs::path connector = sysfs.addConnector(gpu, 0, "DP-1", {});
    // This connector has no ddc link. The name of its aux channel is matched against the adapters'
    // names, which picks bus 7 over bus 3.
    sysfs.write(connector / "drm_dp_aux0" / "name", "DPDDC-B\n");
    sysfs.addI2cAdapter(gpu, 3, "i915 gmbus dpb");
    sysfs.addI2cAdapter(gpu, 7, "DPDDC-B");
    EXPECT_EQ(busOf("card0-DP-1"), 7u);
}

TEST_F(DdcBusLocatorTest, ALinkLeavingTheRootOrAnOddNameGivesNoBus)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    const fs::path escaping = sysfs.addConnector(gpu, 0, "DP-1", {});
    // The target's name is a well-formed one, so only its place outside the root can rule it out.
    const fs::path outside = sysfs.root().string() + "-outside" + "/i2c-4";
    fs::create_directories(outside);
    fs::create_symlink(outside, escaping / "ddc");
    const fs::path odd = sysfs.addConnector(gpu, 0, "DP-2", {});
    fs::create_directories(gpu / "i2c-x");
    sysfs.link(odd / "ddc", gpu / "i2c-x");
    EXPECT_EQ(busOf("card0-DP-1"), std::nullopt);
    EXPECT_EQ(busOf("card0-DP-2"), std::nullopt);
    fs::remove_all(fs::path(outside).parent_path());
}

TEST(DdcBusNumber, OnlyPlainI2cNames)
{
    EXPECT_EQ(DdcBusLocator::busNumber("i2c-0"), 0u);
    EXPECT_EQ(DdcBusLocator::busNumber("i2c-12"), 12u);
    // A sign, trailing text, a missing number and a number that overflows are all refused, not cut
    // down to the part that fits.
    for (const char* name : {"i2c-", "i2c--1", "i2c-1a", "i2c-99999999999", "i2c", "spi-1", "i2c-+1"}) {
        EXPECT_EQ(DdcBusLocator::busNumber(name), std::nullopt) << name;
    }
}

} // namespace
