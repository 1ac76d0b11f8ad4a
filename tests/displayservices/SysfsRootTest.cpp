/*
 * Checks that SysfsRoot keeps reads, writes and path lookups inside one folder tree, and how it
 * reports what it cannot do. Most tests build a small tree with SysfsFixture and open a SysfsRoot
 * on it; one uses /proc/self, and another a root that does not exist. Lookups and reads that are
 * refused give an empty optional, while listing and writing say what went wrong. Attribute tests
 * pass the canonical folder, since the temporary folder may itself lie behind a link.
 */
#include "displayservices/SysfsRoot.h"

#include "SysfsFixture.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

using lumeno::displayservices::SysfsRoot;
using lumeno::testing::SysfsFixture;
namespace fs = std::filesystem;

TEST(SysfsRoot, ResolvesLinksThatStayInsideAndRefusesOnesThatLeave)
{
    SysfsFixture sysfs;
    const fs::path device = sysfs.root() / "devices" / "thing";
    sysfs.write(device / "value", "1\n");
    sysfs.link(sysfs.root() / "class" / "inside", device);
    fs::create_directories(sysfs.root() / "class");
    fs::create_symlink("/etc", sysfs.root() / "class" / "outside");
    // Seen from class, the first .. is the root, the second its parent and the third one folder
    // higher still, so the link ends outside.
    fs::create_symlink("../../..", sysfs.root() / "class" / "upwards");
    SysfsRoot root(sysfs.root());

    EXPECT_EQ(root.resolve(sysfs.root() / "class" / "inside"), fs::canonical(device));
    EXPECT_EQ(root.resolve(sysfs.root() / "class" / "outside"), std::nullopt);
    EXPECT_EQ(root.resolve(sysfs.root() / "class" / "upwards"), std::nullopt);
    // Followed through the link, this goes from devices/thing to devices, to the root and then to
    // the root's parent. Taken as plain text it also ends one above the root.
    EXPECT_EQ(root.resolve(sysfs.root() / "class" / "inside" / ".." / ".." / ".."), std::nullopt);
    EXPECT_EQ(root.resolve(sysfs.root() / "class" / "missing"), std::nullopt);
}

TEST(SysfsRoot, ASiblingFolderWithTheRootsNameAsPrefixIsOutside)
{
    SysfsFixture sysfs;
    // The sibling's path begins with the root's whole path, so comparing strings without regard to
    // the separator would take it for a folder inside. It lies outside the fixture's tree, so the
    // test removes it itself.
    const fs::path sibling = sysfs.root().string() + "-sibling";
    fs::create_directories(sibling);
    SysfsRoot root(sysfs.root());
    EXPECT_FALSE(root.contains(fs::canonical(sibling)));
    EXPECT_TRUE(root.contains(fs::canonical(sysfs.root())));
    fs::remove_all(sibling);
}

TEST(SysfsRoot, AttributesAreReadOnlyFromPlainFilesWithSingleComponentNames)
{
    SysfsFixture sysfs;
    const fs::path folder = fs::canonical(sysfs.root());
    sysfs.write(folder / "status", "connected\n");
    fs::create_symlink("/etc/hostname", folder / "linked");
    SysfsRoot root(sysfs.root());

    EXPECT_EQ(root.readText(folder, "status"), "connected");
    // The name is a single component, but the entry is a symbolic link, and an attribute is not
    // read through one.
    EXPECT_EQ(root.readText(folder, "linked"), std::nullopt);
    EXPECT_EQ(root.readText(folder, "../status"), std::nullopt);
    EXPECT_EQ(root.readText(folder, ".."), std::nullopt);
    EXPECT_EQ(root.readText(folder, ""), std::nullopt);
    EXPECT_EQ(root.readText("/etc", "hostname"), std::nullopt);
}

TEST(SysfsRoot, RefusesFilesLargerThanTheLimit)
{
    SysfsFixture sysfs;
    const fs::path folder = fs::canonical(sysfs.root());
    // The limit is inclusive: one byte more is refused, not cut short. The filler is a digit so
    // that trimming white space cannot change the size.
    sysfs.write(folder / "big", std::string(SysfsRoot::defaultLimit + 1, '7'));
    sysfs.write(folder / "exact", std::string(SysfsRoot::defaultLimit, '7'));
    SysfsRoot root(sysfs.root());
    EXPECT_EQ(root.readText(folder, "big"), std::nullopt);
    EXPECT_EQ(root.readText(folder, "exact")->size(), SysfsRoot::defaultLimit);
}

TEST(SysfsRoot, AShortReadIsNotTheEndOfTheFile)
{
    // procfs hands out whole lines and leaves a read short where the next
    // line does not fit, long before the end: the mappings of this process
    // take several reads, and the stack comes near the end. Pages of
    // alternating protection make sure there are mappings enough, however
    // few libraries the build links.
    constexpr std::size_t pages = 256;
    const std::size_t pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* const region = ::mmap(nullptr, pages * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    // Keeps the region mapped until the test ends, so that its mappings are still listed when
    // SysfsRoot reads the file, and unmaps it when an assertion returns early.
    const std::unique_ptr<void, std::function<void(void*)>> unmap(
        region, [&](void* start) { ::munmap(start, pages * pageSize); });
    // The kernel merges neighbouring mappings of equal protection. Making every second page
    // read-only leaves about 256 separate ones, at roughly 50 bytes a line well over the 8192
    // asked for below.
    for (std::size_t page = 0; page < pages; page += 2) {
        ASSERT_EQ(::mprotect(static_cast<char*>(region) + page * pageSize, pageSize, PROT_READ), 0);
    }
    std::ifstream whole("/proc/self/maps");
    const std::string expected{std::istreambuf_iterator<char>(whole), {}};
    ASSERT_GT(expected.size(), 8192u) << "too few mappings to need several reads";
    SysfsRoot proc("/proc/self");
    // The limit of 1 MiB replaces the default one. The text is not compared with expected, because
    // mappings may change between the two reads; the stack entry and the size show that reading
    // went on past the first piece.
    const std::optional<std::string> maps = proc.readText(proc.path(), "maps", 1 << 20);
    ASSERT_TRUE(maps);
    EXPECT_NE(maps->find("[stack]"), std::string::npos);
    EXPECT_GT(maps->size(), 8192u);
}

TEST(SysfsRoot, NumbersArePlainDecimalsOnly)
{
    struct Case {
        const char* content;
        std::optional<std::uint64_t> expected;
    };
    // Outer white space is dropped, and then the whole text must be digits: "12abc" does not read
    // as 12, nor "0x10" as 0. The 23-digit number exceeds the 64-bit maximum of 20 digits and is
    // refused instead of wrapping around.
    const Case cases[] = {
        {"1000\n", 1000},
        {"  42  \n", 42},
        {"0", 0},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"-1\n", std::nullopt},
        {"+5", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    SysfsFixture sysfs;
    const fs::path folder = fs::canonical(sysfs.root());
    SysfsRoot root(sysfs.root());
    for (const Case& c : cases) {
        sysfs.write(folder / "number", c.content);
        EXPECT_EQ(root.readNumber(folder, "number"), c.expected) << "content: \"" << c.content << "\"";
    }
    EXPECT_EQ(root.readNumber(folder, "missing"), std::nullopt);
}

TEST(SysfsRoot, ListsFoldersAndTellsMissingFromUnreadable)
{
    SysfsFixture sysfs;
    // Written as b before a, so the expected order shows that list() sorts the names.
    sysfs.write(sysfs.root() / "folder" / "b", "");
    sysfs.write(sysfs.root() / "folder" / "a", "");
    sysfs.write(sysfs.root() / "file", "");
    SysfsRoot root(sysfs.root());
    std::vector<std::string> names;
    EXPECT_EQ(root.list(sysfs.root() / "folder", names), SysfsRoot::Listing::listed);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root.list(sysfs.root() / "nothing", names), SysfsRoot::Listing::missing);
    EXPECT_EQ(root.list(sysfs.root() / "file", names), SysfsRoot::Listing::unreadable);
}

TEST(SysfsRoot, ARootThatDoesNotExistFindsNothing)
{
    SysfsRoot root("/nonexistent/lumeno/sysfs");
    std::vector<std::string> names;
    EXPECT_EQ(root.list(root.path() / "class" / "drm", names), SysfsRoot::Listing::missing);
    // A root that cannot be resolved must contain nothing, not everything.
    EXPECT_EQ(root.resolve("/etc"), std::nullopt);
}

TEST(SysfsRoot, WritesReportTheFailingStep)
{
    SysfsFixture sysfs;
    const fs::path folder = fs::canonical(sysfs.root());
    sysfs.write(folder / "brightness", "0");
    SysfsRoot root(sysfs.root());
    EXPECT_TRUE(root.writeText(folder, "brightness", "250").ok());
    EXPECT_EQ(sysfs.read(folder / "brightness"), "250");
    // Writing does not create the file: a missing attribute is an error.
    EXPECT_EQ(root.writeText(folder, "absent", "1").error(), std::errc::no_such_file_or_directory);
    // No such file exists above the root, so opening it would report a missing file;
    // invalid_argument shows that the name itself was refused.
    EXPECT_EQ(root.writeText(folder, "../brightness", "1").error(), std::errc::invalid_argument);
}

} // namespace
