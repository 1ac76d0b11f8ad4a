/*
 * Covers two questions: which title and ready flag a set of setup conditions yields, and whether a
 * bundle path counts as lying in an Applications folder. The state tests compare literal values
 * with expected titles, through a simulated string table. The path tests begin with plain strings
 * and then build real folders and links under a temporary root that is removed after the test.
 * Both path groups take their folder list from one helper, so the home given to it has to fit the
 * bundle path being judged.
 */
#include "app/SetupState.h"

#include "platform/sim/SimLocalization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using lumeno::SetupState;
using Displays = lumeno::SetupState::Displays;

// The two folders the simulated (macOS-like) platform names.
std::vector<std::string> applicationFolders(const std::filesystem::path& home)
{
    // The home path is joined as given and not resolved, so a home that is a link reaches the
    // check under its link name.
    return {"/Applications", (home / "Applications").string()};
}

struct TitleCase {
    SetupState state;
    const char* title;
    bool ready;
};

TEST(SetupState, TitleIsTheFirstMissingConditionInRankOrder)
{
    // The braces fill the flags in order, then the display value. An unavailable service ranks
    // between the first and second flag: {true, false, false, serviceUnavailable} misses three
    // conditions and still yields the brightness control title. The other display values count
    // last, once all three flags are true.
    const TitleCase cases[] = {
        {{false, true, true, Displays::available}, "Move Lumeno to Applications", false},
        {{false, false, false, Displays::serviceUnavailable}, "Move Lumeno to Applications", false},
        {{true, false, false, Displays::serviceUnavailable}, "Brightness Control Unavailable", false},
        {{true, true, true, Displays::serviceUnavailable}, "Brightness Control Unavailable", false},
        {{true, false, true, Displays::available}, "Accessibility Permission Needed", false},
        {{true, false, false, Displays::checking}, "Accessibility Permission Needed", false},
        {{true, true, false, Displays::unavailable}, "Brightness Keys Not Ready", false},
        {{true, true, false, Displays::available}, "Brightness Keys Not Ready", false},
        {{true, true, true, Displays::checking}, "Checking Displays\u2026", false},
        {{true, true, true, Displays::available}, "Ready to Sync Brightness", true},
        {{true, true, true, Displays::unavailable}, "No Supported Display Available", false},
    };
    lumeno::sim::SimLocalization localization;
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.state.englishTitle(), c.title);
        // No translation has been added here, so the lookup falls back to the English text and
        // both titles agree.
        EXPECT_EQ(c.state.title(localization), c.title);
        EXPECT_EQ(c.state.isReady(), c.ready);
    }
}

TEST(SetupState, TitleGoesThroughTheStringTable)
{
    lumeno::sim::SimLocalization localization;
    localization.addTranslation("Ready to Sync Brightness", "Bereit");
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ((SetupState{true, true, true, Displays::available}.title(localization)), "Bereit");
    EXPECT_EQ((SetupState{true, true, true, Displays::unavailable}.title(localization)),
              "No Supported Display Available");
}

TEST(SetupState, EqualityComparesAllFourFieldsAndAbsentDiffersFromEveryState)
{
    const SetupState base{true, true, true, Displays::available};
    EXPECT_EQ(base, (SetupState{true, true, true, Displays::available}));
    EXPECT_NE(base, (SetupState{false, true, true, Displays::available}));
    EXPECT_NE(base, (SetupState{true, false, true, Displays::available}));
    EXPECT_NE(base, (SetupState{true, true, false, Displays::available}));
    EXPECT_NE(base, (SetupState{true, true, true, Displays::checking}));
    // A default state is still a state: an empty optional must not compare equal to one that holds
    // it.
    EXPECT_NE(std::optional<SetupState>{}, std::optional<SetupState>{SetupState{}});
}

// Pure path cases: nothing under these paths exists, so only the lexical
// rules and the separator guard decide.
TEST(InstallationCheck, LocationsInsideAndOutsideTheApplicationsFolders)
{
    struct Case {
        const char* bundle;
        bool installed;
    };
    // Dots are resolved before the comparison, so "/Applications/../home/someone/Lumeno.app"
    // becomes a path outside both folders. "/ApplicationsOld" shares the leading text but has no
    // separator after it, the folder itself is not inside itself, and letter case counts.
    const Case cases[] = {
        {"/Applications/Lumeno.app", true},
        {"/Applications/Utilities/Lumeno.app", true},
        {"/Applications/Lumeno.app/", true},
        {"/ApplicationsOld/Lumeno.app", false},
        {"/Applications", false},
        {"/home/someone/Applications/Lumeno.app", true},
        {"/home/someone/Applications/Tools/Deep/Lumeno.app", true},
        {"/home/someone/Downloads/Lumeno.app", false},
        {"/home/someone/ApplicationsX/Lumeno.app", false},
        {"/Applications/../home/someone/Lumeno.app", false},
        {"/home/someone/Downloads/../Applications/Lumeno.app", true},
        {"/Applications/./Lumeno.app", true},
        {"/applications/Lumeno.app", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        EXPECT_EQ(lumeno::isInstalledInApplications(c.bundle, applicationFolders("/home/someone")), c.installed);
    }
}

TEST(InstallationCheck, AnEmptyFolderNameMatchesNothing)
{
    // The list holds one empty name. Followed by a separator, it would be a prefix of every
    // absolute path, so it needs its own rule.
    EXPECT_FALSE(lumeno::isInstalledInApplications("/usr/bin/lumeno", {""}));
}

class InstallationCheckOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("lumeno-install-" + std::to_string(random()));
        std::filesystem::create_directories(root);
        home = root / "home";
        // The home gets no Applications folder here, because one test makes it a real folder and
        // another makes it a link.
        std::filesystem::create_directories(home / "Downloads" / "Lumeno.app");
        std::filesystem::create_directories(root / "Elsewhere" / "Lumeno.app");
    }
    // Links are removed as links; their targets go because they lie under the root as well.
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::filesystem::path home;
};

TEST_F(InstallationCheckOnDisk, BundleReachedThroughALinkIntoTheApplicationsFolderIsNotInstalled)
{
    std::filesystem::create_directories(home / "Applications");
    // The target comes first, the link second. By its text the bundle is in Applications, but it
    // resolves into Downloads.
    std::filesystem::create_directory_symlink(home / "Downloads" / "Lumeno.app", home / "Applications" / "Lumeno.app");
    EXPECT_FALSE(lumeno::isInstalledInApplications((home / "Applications" / "Lumeno.app").string(), applicationFolders(home)));
}

TEST_F(InstallationCheckOnDisk, ApplicationsFolderThatIsALinkCountsWhereItPoints)
{
    std::filesystem::create_directory_symlink(root / "Elsewhere", home / "Applications");
    // Both spellings lead to the same folder on disk, so the bundle counts whether it is named
    // through the link or directly.
    EXPECT_TRUE(lumeno::isInstalledInApplications((root / "Elsewhere" / "Lumeno.app").string(), applicationFolders(home)));
    EXPECT_TRUE(lumeno::isInstalledInApplications((home / "Applications" / "Lumeno.app").string(), applicationFolders(home)));
    EXPECT_FALSE(lumeno::isInstalledInApplications((home / "Downloads" / "Lumeno.app").string(), applicationFolders(home)));
}

TEST_F(InstallationCheckOnDisk, HomeThatIsALinkIsResolvedForBothSides)
{
    std::filesystem::create_directories(root / "real-home" / "Applications" / "Lumeno.app");
    std::filesystem::create_directory_symlink(root / "real-home", root / "linked-home");
    // The bundle uses the real home and the folder list the linked one. The two texts differ from
    // the home onwards, so they match only after both are resolved.
    EXPECT_TRUE(lumeno::isInstalledInApplications((root / "real-home" / "Applications" / "Lumeno.app").string(),
                                                  applicationFolders(root / "linked-home")));
}

} // namespace
