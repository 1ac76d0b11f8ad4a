// The tests run as root, and root writes any file whatever its mode. A test
// program that lists this file among its sources gives up the capabilities
// that override file permissions before any test runs and before any thread
// is started (capabilities are per thread; later threads inherit them), so
// that a read-only file or folder refuses writes as it would for the person
// using Lumeno. Children get them back at exec, which the stand-in services
// do not mind.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

class UserLikeFileAccess : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (::geteuid() != 0) {
            return;
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            data[0].effective &= ~(1u << capability);
        }
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
    }
};

const auto* const userLikeFileAccess = ::testing::AddGlobalTestEnvironment(new UserLikeFileAccess);

} // namespace
