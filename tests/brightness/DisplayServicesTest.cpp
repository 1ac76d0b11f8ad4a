/*
 * Checks that a brightness library is loaded at run time, called and closed again, using fixture
 * libraries whose paths come in as macros. A counting wrapper passes calls on to the real loader,
 * so opens can be weighed against closes, while a direct query to the system loader tells whether
 * a library is still in the process. The call tests then go through the loaded service and read
 * counters exported by the fixture to see what its setter received.
 */
#include "brightness/DisplayServices.h"

#include "platform/shared/PosixDynamicLibraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using lumeno::DisplayServices;

// Counts what passes through to the real loader.
class CountingLibraries final : public lumeno::platform::DynamicLibraries {
public:
    Handle open(const std::string& path) override
    {
        Handle handle = real.open(path);
        // A failed open gives a null handle and is not counted, so equal totals mean that no
        // successful open was left without its close.
        opened += handle ? 1 : 0;
        return handle;
    }
    void* symbol(Handle handle, const char* name) override { return real.symbol(handle, name); }
    void close(Handle handle) override
    {
        ++closed;
        real.close(handle);
    }

    int opened = 0;
    int closed = 0;

private:
    lumeno::platform::PosixDynamicLibraries real;
};

bool isLoaded(const char* path)
{
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is already present. That
    // handle still adds a reference, so it has to be closed or the probe itself would keep the
    // library loaded.
    void* probe = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (probe) {
        ::dlclose(probe);
    }
    return probe != nullptr;
}

// What the fixture's setter saw, read through a handle of our own.
struct SetterRecord {
    int calls;
    float lastValue;
};

SetterRecord setterRecord(const char* path)
{
    // Works only while something else keeps the library loaded, here the service under test;
    // otherwise the handle is null.
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    // dlsym gives the address of each variable. The values are copied out before the handle is
    // closed.
    SetterRecord record{*static_cast<int*>(::dlsym(handle, "fixture_set_calls")),
                        *static_cast<float*>(::dlsym(handle, "fixture_last_value"))};
    ::dlclose(handle);
    return record;
}

TEST(DisplayServicesLoading, LoadsBothFunctionsAndClosesTheLibraryWhenTheLastHolderLetsGo)
{
    // Declared before the service so that it outlives it: the last holder closes the library
    // through this object.
    CountingLibraries libraries;
    auto service = DisplayServices::create(libraries, FIXTURE_BOTH);
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(isLoaded(FIXTURE_BOTH));

    // Shares ownership with the service under its interface type, so dropping the first pointer
    // must not close the library.
    std::shared_ptr<lumeno::DisplayBrightnessService> secondHolder = service;
    service.reset();
    EXPECT_TRUE(isLoaded(FIXTURE_BOTH)) << "still held by the second holder";
    EXPECT_EQ(libraries.closed, 0);

    secondHolder.reset();
    EXPECT_EQ(libraries.opened, 1);
    EXPECT_EQ(libraries.closed, 1);
    EXPECT_FALSE(isLoaded(FIXTURE_BOTH));
}

TEST(DisplayServicesLoading, IncompleteOrMissingLibraryYieldsNothingAndLeavesNothingOpen)
{
    for (const char* path : {FIXTURE_GETTER_ONLY, FIXTURE_SETTER_ONLY, FIXTURE_MISSING}) {
        SCOPED_TRACE(path);
        CountingLibraries libraries;
        EXPECT_EQ(DisplayServices::create(libraries, path), nullptr);
        // Equality fits both outcomes: a missing file gives 0 and 0, a library without the setter
        // gives 1 and 1.
        EXPECT_EQ(libraries.opened, libraries.closed);
        EXPECT_FALSE(isLoaded(path));
    }
}

TEST(DisplayServicesLoading, APathFromTheProgramsOwnFolderLoads)
{
    // How an installed Lumeno names its library: relative to the executable.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    // The path has to start from the executable's folder, because that is what the loader puts in
    // place of $ORIGIN below.
    const std::filesystem::path relative = std::filesystem::relative(FIXTURE_BOTH, executable.parent_path());
    lumeno::platform::PosixDynamicLibraries libraries;
    EXPECT_NE(DisplayServices::create(libraries, "$ORIGIN/" + relative.string()), nullptr) << relative;
}

TEST(DisplayServicesLoading, OnlyTheMissingFileFailsBeforeOpening)
{
    CountingLibraries libraries;
    EXPECT_EQ(DisplayServices::create(libraries, FIXTURE_MISSING), nullptr);
    EXPECT_EQ(libraries.opened, 0);
    // This file opens, but the lookup of the setter fails, so the handle must be closed again
    // before null is returned.
    EXPECT_EQ(DisplayServices::create(libraries, FIXTURE_GETTER_ONLY), nullptr);
    EXPECT_EQ(libraries.opened, 1);
    EXPECT_EQ(libraries.closed, 1);
}

TEST(DisplayServicesLoading, TheFaultsAreToldWhereTheLibraryDescribesThem)
{
    CountingLibraries libraries;
    auto describing = DisplayServices::create(libraries, FIXTURE_WITH_FAULTS);
    ASSERT_NE(describing, nullptr);
    // Text and order are both compared, so the faults have to arrive just as the library lists
    // them.
    EXPECT_EQ(describing->faults(),
              (std::vector<std::string>{"intel_backlight: cannot read brightness (max_brightness is 0)",
                                        "card0-DP-1: cannot read brightness (the monitor does not answer DDC/CI)"}));
    // An older library loads all the same, and says nothing.
    auto silent = DisplayServices::create(libraries, FIXTURE_BOTH);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->faults(), std::vector<std::string>{});
}

class DisplayServicesCalls : public ::testing::Test {
protected:
    CountingLibraries libraries;
    // Initialized after the libraries object above, which it needs for loading and again for
    // closing. It can be null, so each test asserts it first.
    std::shared_ptr<DisplayServices> service = DisplayServices::create(libraries, FIXTURE_BOTH);
};

TEST_F(DisplayServicesCalls, ReadsReturnWhatTheLibraryReportsUnfiltered)
{
    ASSERT_NE(service, nullptr);
    // Values such as 1.5 and -0.2 come back unchanged; dropping readings out of range is the
    // display manager's part. An empty result means that the library reported a failure.
    EXPECT_EQ(service->brightness(1), 0.5f);
    EXPECT_EQ(service->brightness(2), 1.5f);
    EXPECT_EQ(service->brightness(3), -0.2f);
    EXPECT_EQ(service->brightness(4), 0.0f) << "success without a value reads as the preset 0.0";
    EXPECT_EQ(service->brightness(9), std::nullopt);
}

TEST_F(DisplayServicesCalls, WritesReportTheLibraryStatusAndNonFiniteValuesNeverReachIt)
{
    ASSERT_NE(service, nullptr);
    // The counter lives in the library and may already have moved, so the checks below compare
    // differences and not totals.
    const int before = setterRecord(FIXTURE_BOTH).calls;

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(service->setBrightness(1, bad));
    }
    EXPECT_EQ(setterRecord(FIXTURE_BOTH).calls, before);

    EXPECT_TRUE(service->setBrightness(1, 0.75f));
    // Read before the next call, because that one reaches the setter too.
    EXPECT_EQ(setterRecord(FIXTURE_BOTH).lastValue, 0.75f);
    EXPECT_FALSE(service->setBrightness(9, 0.25f));
    // Two more calls: the accepted write and the one display 9 refused. The three non-finite
    // values were turned away earlier and add nothing.
    EXPECT_EQ(setterRecord(FIXTURE_BOTH).calls, before + 2);
}

} // namespace
