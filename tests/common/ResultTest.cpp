/*
 * Checks that a Result holds either a value or a failure, through a small parser, two sides of one
 * type, the void form and a move-only value.
 */
#include "common/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using lumeno::Failure;
using lumeno::Result;

Result<int, std::string> parse(const std::string& text)
{
    // Empty text needs its own test: find_first_not_of finds nothing wrong in it, and stoi would
    // then throw instead of a Failure coming back.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return Failure("not a number: " + text);
    }
    return std::stoi(text);
}

TEST(ResultTest, HoldsEitherTheValueOrTheReason)
{
    const Result<int, std::string> number = parse("42");
    ASSERT_TRUE(number.ok());
    EXPECT_TRUE(static_cast<bool>(number));
    EXPECT_EQ(number.value(), 42);
    EXPECT_EQ(number.valueOr(0), 42);

    const Result<int, std::string> garbage = parse("4x");
    ASSERT_FALSE(garbage.ok());
    EXPECT_FALSE(static_cast<bool>(garbage));
    EXPECT_EQ(garbage.error(), "not a number: 4x");
    EXPECT_EQ(garbage.valueOr(-1), -1);
}

// The two sides are told apart by position, not by type.
TEST(ResultTest, AValueAndAReasonOfTheSameTypeStayApart)
{
    const Result<std::string, std::string> value(std::string("fine"));
    const Result<std::string, std::string> failure = Failure(std::string("broken"));
    EXPECT_TRUE(value.ok());
    EXPECT_EQ(value.value(), "fine");
    EXPECT_FALSE(failure.ok());
    EXPECT_EQ(failure.error(), "broken");
    // Same text as value but on the failure side, so equality has to compare the side as well as
    // the content.
    const Result<std::string, std::string> fineFailure = Failure(std::string("fine"));
    EXPECT_FALSE(value == fineFailure);
}

TEST(ResultTest, AVoidResultIsDoneOrSaysWhyNot)
{
    const Result<void, std::string> done;
    EXPECT_TRUE(done.ok());
    const Result<void, std::string> refused = Failure("refused");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "refused");
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_TRUE((done == Result<void, std::string>{}));
    EXPECT_FALSE(done == refused);
}

TEST(ResultTest, TheValueMovesOutOfATemporary)
{
    using Owned = Result<std::unique_ptr<int>, int>;
    auto make = [] { return Owned(std::make_unique<int>(7)); };
    // A unique_ptr can't be copied, so this compiles only if value() on a temporary hands its
    // content over by move.
    std::unique_ptr<int> taken = make().value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 7);
}

} // namespace
