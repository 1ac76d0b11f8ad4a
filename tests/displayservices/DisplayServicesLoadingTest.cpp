// The library as the program uses it: loaded with the real dynamic loader
// through DisplayServices, its settings taken from the environment.

#include "brightness/DisplayServices.h"
#include "displayservices/ConnectorScanner.h"
#include "platform/shared/PosixDynamicLibraries.h"

#include "FakeDdcutilControl.h"
#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lumeno::DisplayServices;
using lumeno::testing::ConnectorSetup;
using lumeno::testing::SysfsFixture;
using namespace std::chrono_literals;

constexpr auto patience = 10s;

// Waits for something the library's own threads bring about; the library
// offers no notification, so this asks again until it holds.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

bool isLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

// The library is never unloaded and reads its settings once, so every load
// of a test gets a copy of its own, which the loader takes for another
// library: a fresh instance with the environment of the moment.
class LibraryCopies {
public:
    LibraryCopies() : folder(fs::temp_directory_path() / ("lumeno-displayservices-" + std::to_string(::getpid()))) {}
    ~LibraryCopies()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string fresh()
    {
        fs::create_directories(folder);
        const fs::path copy = folder / ("liblumeno-displayservices-" + std::to_string(++made) + ".so");
        fs::copy_file(LUMENO_DISPLAYSERVICES_LIBRARY, copy);
        return copy.string();
    }

private:
    fs::path folder;
    int made = 0;
};

LibraryCopies& libraryCopies()
{
    static LibraryCopies copies; // one folder for the whole test program
    return copies;
}

// What the library writes to the standard error (its log) while one lives:
// the descriptor is pointed at a file of its own and back.
class StandardErrorCapture {
public:
    StandardErrorCapture() : file(std::tmpfile()), saved(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(::fileno(file), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        std::fclose(file);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::fflush(stderr);
        std::rewind(file);
        std::vector<std::string> result;
        std::string line;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            if (c == '\n') {
                result.push_back(std::exchange(line, {}));
            } else {
                line += static_cast<char>(c);
            }
        }
        std::fseek(file, 0, SEEK_END);
        return result;
    }

private:
    std::FILE* file;
    int saved;
};

class DisplayServicesLoadingTest : public ::testing::Test {
protected:
    void SetUp() override { fake_ddc_reset(); }
    void TearDown() override
    {
        // A held stand-in exchange waits for the test without a time limit;
        // one left held by a test that stopped at a failed assertion must
        // not keep a worker stuck for the rest of the run.
        fake_ddc_hold_detection(0);
        fake_ddc_hold_writes(0);
        service.reset();
        // Letting go closes the program's handle, but the library stays.
        if (!path.empty()) {
            EXPECT_TRUE(isLoaded(path));
        }
        ::unsetenv("LUMENO_SYSFS_ROOT");
        ::unsetenv("LUMENO_DDC_LIBRARY");
        fake_ddc_reset();
    }

    void load(const char* ddcLibrary = LUMENO_FAKE_DDCUTIL)
    {
        ::setenv("LUMENO_SYSFS_ROOT", sysfs.root().c_str(), 1);
        ::setenv("LUMENO_DDC_LIBRARY", ddcLibrary, 1);
        path = libraryCopies().fresh();
        service = DisplayServices::create(libraries, path);
        ASSERT_TRUE(service);
    }
    lumeno::platform::DisplayID idOf(const std::string& directoryName)
    {
        lumeno::displayservices::SysfsRoot root(sysfs.root());
        for (const auto& c : lumeno::displayservices::ConnectorScanner(root).scan().value_or(
                 std::vector<lumeno::displayservices::DrmConnector>{})) {
            if (c.directoryName() == directoryName) {
                return c.id;
            }
        }
        ADD_FAILURE() << "no connector " << directoryName;
        return 0;
    }

    SysfsFixture sysfs;
    lumeno::platform::PosixDynamicLibraries libraries;
    std::string path;
    std::shared_ptr<DisplayServices> service;
};

TEST_F(DisplayServicesLoadingTest, ExportsTheTwoBrightnessFunctionsAndTheFaultsOnly)
{
    load();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(::dlsym(handle, "DisplayServicesGetBrightness"), nullptr);
    EXPECT_NE(::dlsym(handle, "DisplayServicesSetBrightness"), nullptr);
    EXPECT_NE(::dlsym(handle, "DisplayServicesCopyFaults"), nullptr);
    EXPECT_EQ(::dlsym(handle, "ddca_open_display2"), nullptr);
    EXPECT_EQ(::dlsym(handle, "_ZN6lumeno15displayservices17BrightnessLibrary13setBrightnessEjf"), nullptr);
    ::dlclose(handle);
}

// A held key on a panel whose backlight gives garbage: the log says so once,
// however many reads fail, and once more when the backlight reads again;
// the program is told the fault while it lasts.
TEST_F(DisplayServicesLoadingTest, AFaultThatLastsOverManyReadsIsLoggedWhenItStartsAndWhenItEnds)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    load();
    StandardErrorCapture log;
    sysfs.write(laptop.backlight / "actual_brightness", "abc\n");
    for (int read = 0; read < 100; ++read) {
        ASSERT_EQ(service->brightness(95), std::nullopt);
    }
    const std::string fault = "intel_backlight: cannot read brightness (actual_brightness is not a number: \"abc\")";
    EXPECT_EQ(service->faults(), std::vector<std::string>{fault});
    sysfs.write(laptop.backlight / "actual_brightness", "505\n");
    for (int read = 0; read < 100; ++read) {
        ASSERT_EQ(service->brightness(95), 495.0f / 990.0f);
    }
    EXPECT_EQ(service->faults(), std::vector<std::string>{});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"lumeno-displayservices: " + fault,
                                                     "lumeno-displayservices: intel_backlight: readable again"}));
}

TEST_F(DisplayServicesLoadingTest, ReadsAndWritesTheLaptopPanel)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    load();
    // Raw 400 of 1000, on the lit range from the floor of 10 up.
    EXPECT_EQ(service->brightness(95), 390.0f / 990.0f);
    EXPECT_TRUE(service->setBrightness(95, 0.75f));
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "753");
    EXPECT_EQ(service->brightness(96), std::nullopt);
    EXPECT_FALSE(service->setBrightness(96, 0.5f));
}

TEST_F(DisplayServicesLoadingTest, TheCFunctionsRefuseBadArgumentsThemselves)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    load();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    auto get = reinterpret_cast<DisplayServices::GetBrightness>(::dlsym(handle, "DisplayServicesGetBrightness"));
    auto set = reinterpret_cast<DisplayServices::SetBrightness>(::dlsym(handle, "DisplayServicesSetBrightness"));
    EXPECT_NE(get(95, nullptr), 0);
    for (float value : {std::nanf(""), INFINITY, -INFINITY, -0.5f, 2.0f}) {
        EXPECT_NE(set(95, value), 0) << value;
    }
    EXPECT_EQ(sysfs.read(laptop.backlight / "brightness"), "400\n");
    ::dlclose(handle);
}

TEST_F(DisplayServicesLoadingTest, SettingsAreReadAtLoad)
{
    lumeno::testing::makeLaptop(sysfs);
    load();
    ASSERT_TRUE(service->brightness(95));
    // Changing the environment later does not move a loaded library.
    ::setenv("LUMENO_SYSFS_ROOT", "/nonexistent", 1);
    EXPECT_TRUE(service->brightness(95));
}

TEST_F(DisplayServicesLoadingTest, MonitorsBecomeReadableAndTakeWritesWithoutTheCallerWaiting)
{
    lumeno::testing::Desktop desktop = lumeno::testing::makeDesktop(sysfs);
    fake_ddc_add_monitor(5, desktop.leftEdid.data(), 40, 100);
    fake_ddc_add_monitor(6, desktop.rightEdid.data(), 75, 100);
    fake_ddc_hold_detection(1);
    load();
    const auto left = idOf("card0-DP-1");
    const auto right = idOf("card0-DP-2");

    EXPECT_EQ(service->brightness(left), std::nullopt);
    ASSERT_TRUE(fake_ddc_wait_for_detection_started(10000));
    EXPECT_EQ(service->brightness(right), std::nullopt);
    fake_ddc_hold_detection(0);
    ASSERT_TRUE(eventually([&] { return service->brightness(left) && service->brightness(right); }));
    EXPECT_EQ(service->brightness(left), 0.4f);
    EXPECT_EQ(service->brightness(right), 0.75f);

    fake_ddc_hold_writes(1);
    EXPECT_TRUE(service->setBrightness(left, 0.1f));
    ASSERT_TRUE(fake_ddc_wait_for_held_write(5, 10000));
    EXPECT_TRUE(service->setBrightness(left, 0.2f));
    EXPECT_TRUE(service->setBrightness(left, 0.3f));
    EXPECT_EQ(service->brightness(left), 0.3f);
    fake_ddc_hold_writes(0);
    ASSERT_TRUE(fake_ddc_wait_for_writes(5, 2, 10000));
    EXPECT_EQ(fake_ddc_value(5), 30);
    EXPECT_EQ(fake_ddc_unsilenced_calls(), 0);
}

TEST_F(DisplayServicesLoadingTest, WithoutLibddcutilBacklightsStillWork)
{
    lumeno::testing::Laptop laptop = lumeno::testing::makeLaptop(sysfs);
    sysfs.addConnector(laptop.panel.parent_path().parent_path().parent_path(), 0, "DP-1",
                       ConnectorSetup().withEdid(SysfsFixture::makeEdid("DEL", 1, 1)));
    load("/nonexistent/libddcutil.so.4");
    EXPECT_EQ(service->brightness(95), 390.0f / 990.0f);
    EXPECT_FALSE(service->brightness(idOf("card0-DP-1")));
}

// The process ends while a monitor's worker is in the middle of an exchange
// and another thread is inside the library: neither is waited for, and
// nothing is torn down under them.
TEST_F(DisplayServicesLoadingTest, TheProcessExitsAtOnceWhileTheLibraryIsBusy)
{
    // The child needs the library's threads, which a plain fork leaves out.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lumeno::testing::Desktop desktop = lumeno::testing::makeDesktop(sysfs);
    fake_ddc_add_monitor(5, desktop.leftEdid.data(), 40, 100);
    load();
    const auto left = idOf("card0-DP-1");
    ASSERT_TRUE(eventually([&] { return service->brightness(left).has_value(); }));
    EXPECT_EXIT(
        {
            // A hang is the fault: the alarm turns it into a failure.
            ::alarm(20);
            fake_ddc_hold_writes(1);
            service->setBrightness(left, 0.1f);
            if (!fake_ddc_wait_for_held_write(5, 10000)) {
                std::_Exit(3);
            }
            std::thread caller([service = service, left] {
                while (true) {
                    service->brightness(left);
                }
            });
            caller.detach();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
