/*
 * Tests AppUpdater against a simulated framework whose call log, flags and counters show what
 * reached it. The framework is built first and handed to the updater, which is then driven through
 * start() and checkForUpdates(). Together the tests pin that no check runs before start() and that
 * later ones follow the framework's answer.
 */
#include "app/AppUpdater.h"
#include "platform/sim/SimUpdateFramework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeno {
namespace {

using Calls = std::vector<std::string>;

TEST(AppUpdater, ConstructionCreatesTheControllerWithoutStartingIt)
{
    sim::SimUpdateFramework framework;
    AppUpdater updater(framework);

    EXPECT_EQ(framework.controllerCount(), 1);
    EXPECT_TRUE(framework.calls().empty());
}

TEST(AppUpdater, StartSwitchesAutomaticChecksAndDownloadsOffFirstAndStartsOnce)
{
    sim::SimUpdateFramework framework;
    // Whatever the framework kept from an earlier launch.
    framework.setAutomaticallyChecks(true);
    framework.setAutomaticallyDownloads(true);
    AppUpdater updater(framework);

    updater.start();
    updater.start();

    // Comparing the whole log fixes the order too, and its single "start" shows that the second
    // start() adds nothing.
    EXPECT_EQ(framework.calls(), (Calls{"automaticallyChecks=false", "automaticallyDownloads=false", "start"}));
    EXPECT_FALSE(framework.automaticallyChecks());
    EXPECT_FALSE(framework.automaticallyDownloads());
}

TEST(AppUpdater, BeforeStartNoCheckIsPossibleEvenIfTheFrameworkWouldAllowIt)
{
    sim::SimUpdateFramework framework;
    // With the framework willing, a refusal can only come from the updater.
    framework.setCheckPossible(true);
    AppUpdater updater(framework);

    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();

    EXPECT_EQ(framework.checkCount(), 0);
}

TEST(AppUpdater, AfterStartChecksFollowTheFrameworksAnswer)
{
    sim::SimUpdateFramework framework;
    AppUpdater updater(framework);
    updater.start();

    framework.setCheckPossible(false);
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    EXPECT_EQ(framework.checkCount(), 0);

    // Flipping the answer on the same updater would expose a value cached earlier.
    framework.setCheckPossible(true);
    EXPECT_TRUE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    EXPECT_EQ(framework.checkCount(), 1);
    EXPECT_EQ(framework.calls().back(), "check");
}

} // namespace
} // namespace lumeno
