/*
 * Checks how the config and data folders follow from the environment, and from the password
 * database where that gives no absolute path. Each case changes the variables of the whole process
 * before it calls fromEnvironment(), so a guard object restores them for the tests that run later.
 */
#include "platform/linux/texts/XdgDirectories.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;

// Puts variables back as they were when the test ends.
class SavedVariables {
public:
    // Only the pointers are kept, so the names must outlive the guard, as string literals do.
    SavedVariables(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        }
    }
    ~SavedVariables()
    {
        for (const auto& variable : saved) {
            if (variable.set) {
                qputenv(variable.name, variable.value);
            } else {
                qunsetenv(variable.name);
            }
        }
    }

private:
    struct Variable {
        const char* name;
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for one set to nothing.
        bool set;
        QByteArray value;
    };
    std::vector<Variable> saved;
};

TEST(XdgDirectories, HomesFollowTheVariablesThenHomeThenThePasswordDatabase)
{
    // Must come before the first change. Its destructor also runs when the ASSERT below leaves the
    // test early.
    const SavedVariables saved{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // Copied at once, since getpwuid may reuse its storage on a later call.
    const fs::path passwordHome = entry->pw_dir;

    const struct {
        const char* name;
        const char* home;       // null: unset
        const char* configHome; // null: unset
        fs::path expected;
    } cases[] = {
        {"variable", "/home/a", "/srv/config", "/srv/config"},
        {"from HOME", "/home/a", nullptr, "/home/a/.config"},
        {"relative variable ignored", "/home/a", "config", "/home/a/.config"},
        // Started without a home in the environment (by a service manager,
        // say): never a folder relative to wherever Lumeno was started.
        {"neither", nullptr, nullptr, passwordHome / ".config"},
        {"relative HOME", "home", nullptr, passwordHome / ".config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null unsets the variable instead of leaving it alone, so nothing carries over: the
        // second case must no longer see the /srv/config of the first.
        c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
        c.configHome ? qputenv("XDG_CONFIG_HOME", c.configHome) : qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        const XdgDirectories directories = XdgDirectories::fromEnvironment();
        EXPECT_EQ(directories.configHome, c.expected);
        // With XDG_DATA_HOME unset, the data folder has to come from a home as well, and even
        // HOME=home must not make it relative.
        EXPECT_TRUE(directories.dataHome.is_absolute()) << directories.dataHome;
    }
}

} // namespace
} // namespace lumeno::platform
