/*
 * Runs TextFile::read over a table of paths in a temporary folder and checks either the contents
 * or the kind and exact wording of the failure. Only the kind missing may make isMissing() true.
 */
#include "platform/linux/texts/TextFile.h"

#include "TextsTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;
using Kind = TextFile::ReadFailure::Kind;
using testing::writeFile;

// A caller starts afresh only for a file that is not there; anything else it
// reports, with the file and the reason in the sentence.
TEST(TextFile, ReadsTheWholeFileOrTellsWhyNot)
{
    testing::TemporaryFolder folder;
    // 1 << 20 is 1,048,576 bytes, the largest size that is still read. The file with one more x
    // must be refused, which fixes the limit to the byte.
    const std::string large(std::size_t{1} << 20, 'x');
    writeFile(folder.path() / "small.conf", "[Defaults]\nkey=value\n");
    writeFile(folder.path() / "largest.conf", large);
    writeFile(folder.path() / "too-large.conf", large + "x");
    writeFile(folder.path() / "locked.conf", "secret");
    fs::permissions(folder.path() / "locked.conf", fs::perms::none);
    fs::create_directories(folder.path() / "folder");

    struct Case {
        const char* name;
        std::optional<Kind> failure; // absent: read
        std::string reason;          // what the sentence ends with
    };
    // A path below a regular file fails with ENOTDIR instead of ENOENT but still counts as
    // missing, since nothing can exist there. The folder and the locked file do exist, so they are
    // unreadable.
    const Case cases[] = {
        {"small.conf", std::nullopt, ""},
        {"largest.conf", std::nullopt, ""},
        {"absent.conf", Kind::missing, std::strerror(ENOENT)},
        {"small.conf/under-a-file", Kind::missing, std::strerror(ENOTDIR)},
        {"locked.conf", Kind::unreadable, std::strerror(EACCES)},
        {"folder", Kind::unreadable, std::strerror(EISDIR)},
        {"too-large.conf", Kind::tooLarge, "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.path() / c.name;
        const Result<std::string, TextFile::ReadFailure> read = TextFile::read(path);
        if (!c.failure) {
            ASSERT_TRUE(read.ok()) << read.error().message;
            EXPECT_EQ(read.value(), testing::readFile(path));
            continue;
        }
        // Stops the test if the read succeeded, because the lines below go on to use error().
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, *c.failure);
        EXPECT_EQ(read.error().isMissing(), c.failure == Kind::missing);
        EXPECT_EQ(read.error().message, "cannot read " + path.string() + ": " + c.reason);
    }
}

} // namespace
} // namespace lumeno::platform
