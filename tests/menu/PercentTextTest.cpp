/*
 * Checks how a brightness from 0 to 1 becomes percent text, first through the status item with a
 * simulated formatter, then with the ICU formatter itself. Both follow a change of locale without
 * being rebuilt, so it shows in the next text. The environment test changes variables of the whole
 * process and therefore restores them through a scoped helper.
 */
#include "MenuWorld.h"

#include "platform/shared/IcuPercentFormatter.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace lumeno::testing {
namespace {

TEST_F(StatusItemTest, PercentTextUsesTheLocalesPatternWholePercentsAndTiesToEven)
{
    struct Case {
        const char* locale;
        float value;
        const char* text;
    };
    // A tie goes to the even neighbour in either direction: 0.125 is 12.5 percent and gives 12,
    // 0.375 is 37.5 and gives 38. These fractions are exact in a float, so they are real ties.
    const Case cases[] = {
        {"en_US", 0.5f, "50%"},
        {"en_US", 1.0f, "100%"},
        {"en_US", 0.0f, "0%"},
        {"en_US", 0.125f, "12%"}, // a tie: to the even percent
        {"en_US", 0.375f, "38%"},
        {"en_US", 0.0625f, "6%"},
        {"en_US", 0.9375f, "94%"},
        {"de_DE", 0.5f, "50\u00a0%"},
        {"de_DE.UTF-8", 1.0f, "100\u00a0%"},
        {"tr_TR", 0.5f, "%50"},
        {"tr_TR", 0.125f, "%12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locale << " " << c.value);
        world.percentFormatter.setLocale(c.locale);
        EXPECT_EQ(statusItem->percentText(c.value), c.text);
    }
}

TEST_F(StatusItemTest, ALocaleChangeShowsInTheNextValue)
{
    statusItem->updateBrightness(0.5f);
    world.percentFormatter.setLocale("tr_TR");
    // The value is the same as before, yet it must be formatted again: an update skipped as
    // unchanged would keep the old text.
    statusItem->updateBrightness(0.5f);

    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "%50");
}

TEST(IcuPercentFormatter, AsksForTheLocaleOnEveryCall)
{
    std::string locale = "en_US";
    int asked = 0;
    const platform::IcuPercentFormatter formatter([&] {
        ++asked;
        return locale;
    });

    EXPECT_EQ(formatter.percentText(0.5), "50%");
    locale = "de_DE";
    EXPECT_EQ(formatter.percentText(0.5), "50\u00a0%");
    EXPECT_EQ(asked, 2);
}

TEST(IcuPercentFormatter, AnUnknownOrEmptyLocaleStillGivesAPercentText)
{
    EXPECT_EQ(platform::IcuPercentFormatter::format(0.5, "xx_YY"), "50%");
    EXPECT_EQ(platform::IcuPercentFormatter::format(0.5, ""), "50%");
    EXPECT_EQ(platform::IcuPercentFormatter::format(0.5, "C"), "50%");
}

// Sets an environment variable for the scope of a test and restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name(name)
    {
        // getenv's result may change once the variable is set, so the old value is copied before
        // apply runs. previous stays empty when the variable did not exist, and the destructor
        // then unsets it.
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        apply(value);
    }
    ~ScopedEnvironment() { apply(previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    // Kept as a pointer, so the string must outlive the object; the literals used here do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(IcuPercentFormatter, TheEnvironmentLocaleIsReadOnEveryCallInPosixPrecedence)
{
    // Clearing the three variables first keeps the machine's own locale out of the test; the
    // destructors undo the setenv calls below as well.
    ScopedEnvironment all("LC_ALL", std::nullopt);
    ScopedEnvironment numeric("LC_NUMERIC", std::nullopt);
    ScopedEnvironment lang("LANG", std::nullopt);
    EXPECT_EQ(platform::IcuPercentFormatter::environmentLocale(), "C");

    ::setenv("LANG", "tr_TR.UTF-8", 1);
    EXPECT_EQ(platform::IcuPercentFormatter::environmentLocale(), "tr_TR.UTF-8");
    ::setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::IcuPercentFormatter::environmentLocale(), "de_DE.UTF-8");
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(platform::IcuPercentFormatter::environmentLocale(), "en_GB.UTF-8");

    const platform::IcuPercentFormatter formatter(&platform::IcuPercentFormatter::environmentLocale);
    EXPECT_EQ(formatter.percentText(0.5), "50%");
    ::unsetenv("LC_ALL");
    // With LC_ALL gone the same formatter falls back to LC_NUMERIC, de_DE, whose pattern has a
    // no-break space.
    EXPECT_EQ(formatter.percentText(0.5), "50\u00a0%");
}

} // namespace
} // namespace lumeno::testing
