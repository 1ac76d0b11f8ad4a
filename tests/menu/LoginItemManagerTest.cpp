/*
 * Checks how LoginItemManager turns a wanted on or off state into calls on the login item service.
 * The simulated login items sit beneath a real MainAppLoginItemService, so a test sets a status or
 * a failure there, calls the manager, and then compares the result and the call counts. The
 * manager answers a status question with a fresh read of the service.
 */
#include "menu/LoginItemManager.h"
#include "menu/MainAppLoginItemService.h"
#include "platform/sim/SimLoginItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumeno {
namespace {

struct Fixture {
    sim::SimLoginItems loginItems;
    // loginItems must stay declared before manager, whose initializer hands it to the service.
    LoginItemManager manager{std::make_shared<MainAppLoginItemService>(loginItems)};
};

TEST(LoginItemManager, MakesOnlyTheCallThatIsNeeded)
{
    struct Case {
        LoginItemStatus before;
        bool enabled;
        int registers;
        int unregisters;
        LoginItemStatus after;
    };
    using S = LoginItemStatus;
    // A pending approval counts as already on: turning on from requiresApproval makes no call,
    // while turning off from it unregisters once. notRegistered and notFound both count as off,
    // and turning off leaves notFound as it is.
    const Case cases[] = {
        {S::notRegistered, true, 1, 0, S::enabled},
        {S::notFound, true, 1, 0, S::enabled},
        {S::enabled, true, 0, 0, S::enabled},
        {S::requiresApproval, true, 0, 0, S::requiresApproval},
        {S::enabled, false, 0, 1, S::notRegistered},
        {S::requiresApproval, false, 0, 1, S::notRegistered},
        {S::notRegistered, false, 0, 0, S::notRegistered},
        {S::notFound, false, 0, 0, S::notFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.before) << " enabled=" << c.enabled);
        // A new fixture for each row starts the call counts at zero.
        Fixture f;
        f.loginItems.setStatus(c.before);

        const LoginItemChange change = f.manager.setEnabled(c.enabled);

        EXPECT_EQ(f.loginItems.registerCount(), c.registers);
        EXPECT_EQ(f.loginItems.unregisterCount(), c.unregisters);
        ASSERT_TRUE(change.ok());
        EXPECT_EQ(change.value(), c.after);
    }
}

TEST(LoginItemManager, ReportsTheStatusTheSystemAnswersAfterRegistering)
{
    Fixture f;
    f.loginItems.setStatusAfterRegistration(LoginItemStatus::requiresApproval);

    EXPECT_EQ(f.manager.setEnabled(true), LoginItemChange{LoginItemStatus::requiresApproval});
}

TEST(LoginItemManager, AFailedCallYieldsTheFailureWithoutReadingTheStatusAgain)
{
    Fixture f;
    f.loginItems.setRegisterFailure(sim::SimLoginItems::Failure{"denied", LoginItemStatus::notFound});

    const LoginItemChange change = f.manager.setEnabled(true);

    EXPECT_EQ(change, LoginItemChange(lumeno::Failure(LoginItemError{"denied"})));
    // The one read is the check before registering; the failure is returned as it is, although it
    // also carries a new status.
    EXPECT_EQ(f.loginItems.statusReadCount(), 1);
}

TEST(LoginItemManager, AFailedUnregisterYieldsTheFailure)
{
    Fixture f;
    f.loginItems.setStatus(LoginItemStatus::enabled);
    // Without a status in the failure, the simulated one stays enabled.
    f.loginItems.setUnregisterFailure(sim::SimLoginItems::Failure{"busy", std::nullopt});

    EXPECT_EQ(f.manager.setEnabled(false), LoginItemChange(lumeno::Failure(LoginItemError{"busy"})));
    EXPECT_EQ(f.manager.status(), LoginItemStatus::enabled);
}

TEST(LoginItemManager, StatusIsReadFromTheServiceEveryTime)
{
    Fixture f;
    EXPECT_EQ(f.manager.status(), LoginItemStatus::notRegistered);
    f.loginItems.setStatus(LoginItemStatus::requiresApproval);
    EXPECT_EQ(f.manager.status(), LoginItemStatus::requiresApproval);
    EXPECT_EQ(f.loginItems.statusReadCount(), 2);
}

} // namespace
} // namespace lumeno
