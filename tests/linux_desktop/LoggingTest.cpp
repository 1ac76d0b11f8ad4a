#include "platform/linux/desktop/JournalLogSink.h"
#include "platform/linux/desktop/StderrLogSink.h"
#include "platform/linux/desktop/SystemLog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using lumeno::platform::JournalLogSink;
using lumeno::platform::LogLevel;
using lumeno::platform::Logger;
using lumeno::platform::StderrLogSink;
namespace fs = std::filesystem;

// A listening Unix socket at `path`, as journald keeps one.
class SocketFile {
public:
    explicit SocketFile(const fs::path& path) : fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile() { ::close(fd); }
    bool bound = false;

private:
    int fd;
};

TEST(SystemLog, WritesToTheJournalOnlyWhenItsSocketIsThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    SocketFile socket(root / "socket");
    ASSERT_TRUE(socket.bound);
    std::ofstream(root / "plain-file") << "not a socket";

    struct Case {
        fs::path socket;
        bool journal;
    };
    const Case cases[] = {
        {root / "socket", true},
        {root / "missing", false},
        {root / "plain-file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.socket);
        const auto sink = lumeno::platform::makeSystemLogSink(c.socket);
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(dynamic_cast<JournalLogSink*>(sink.get()) != nullptr, c.journal);
        EXPECT_EQ(dynamic_cast<StderrLogSink*>(sink.get()) != nullptr, !c.journal);
    }
}

TEST(StderrLogSink, WritesOneLineWithCategoryAndLevelPerRecord)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    {
        StderrLogSink sink(ends[1]);
        const Logger keys(sink, "org.lumeno.Lumeno", "keys");
        keys.notice("Brightness key tap enabled.");
        keys.error("two\nlines");
        keys.log(LogLevel::debug, "");
    }
    ::close(ends[1]);
    std::string written(4096, '\0');
    const ssize_t count = ::read(ends[0], written.data(), written.size());
    ::close(ends[0]);
    ASSERT_GT(count, 0);
    written.resize(static_cast<std::size_t>(count));

    const std::string prefix = "lumeno[" + std::to_string(::getpid()) + "] keys ";
    EXPECT_EQ(written, prefix + "notice: Brightness key tap enabled.\n" + prefix + "error: two lines\n" + prefix +
                           "debug: \n");
}

} // namespace
