/*
 * Checks where log records end up: which sink is chosen for a socket path, how the stderr sink
 * lays out a line, and how Qt's own messages turn into records. The tests work on real system
 * objects: a bound Unix socket, a pipe and Qt's process-wide message handler.
 */
#include "platform/linux/desktop/JournalLogSink.h"
#include "platform/linux/desktop/QtMessageLog.h"
#include "platform/linux/desktop/StderrLogSink.h"
#include "platform/linux/desktop/SystemLog.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using lumeno::platform::JournalLogSink;
using lumeno::platform::LogLevel;
using lumeno::platform::LogRecord;
using lumeno::platform::LogSink;
using lumeno::platform::QtMessageLog;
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
        // The struct is zeroed and the copy stops one byte short of the array, so the path ends in
        // a null byte; a longer path would be cut.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing leaves the socket file on disk. The temporary folder, declared earlier in the test
    // and so destroyed later, removes it.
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
    // The pipe holds what the sink writes until it is read back. Neither end blocks, so a missing
    // or oversized write cannot hang the test.
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    {
        StderrLogSink sink(ends[1]);
        const Logger keys(sink, "org.lumeno.Lumeno", "keys");
        keys.notice("Brightness key tap enabled.");
        // The line break has to become a space, or one record would fill two lines of output.
        keys.error("two\nlines");
        keys.log(LogLevel::debug, "");
    }
    ::close(ends[1]);
    std::string written(4096, '\0');
    // The three lines are already in the pipe and far shorter than the buffer, so one read fetches
    // them together.
    const ssize_t count = ::read(ends[0], written.data(), written.size());
    ::close(ends[0]);
    ASSERT_GT(count, 0);
    written.resize(static_cast<std::size_t>(count));

    const std::string prefix = "lumeno[" + std::to_string(::getpid()) + "] keys ";
    EXPECT_EQ(written, prefix + "notice: Brightness key tap enabled.\n" + prefix + "error: two lines\n" + prefix +
                           "debug: \n");
}

// Keeps what is written, record by record.
class RecordingSink final : public LogSink {
public:
    struct Line {
        std::string subsystem;
        std::string category;
        LogLevel level;
        std::string message;
        bool operator==(const Line&) const = default;
    };

    void write(const LogRecord& record) override
    {
        // The texts are copied into owned strings, because the lines are compared long after the
        // call that brought the record.
        lines.push_back({std::string(record.subsystem), std::string(record.category), record.level,
                         std::string(record.message)});
    }

    std::vector<Line> lines;
};

// Stands for whoever handled Qt's messages before Lumeno's log did.
std::vector<std::string> earlierHandlerMessages;
// Qt takes a plain function pointer, which carries no state, so the messages go into a global that
// the test empties first.
void earlierHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    earlierHandlerMessages.push_back(message.toStdString());
}

TEST(QtMessageLog, QtsMessagesReachTheLogUnderTheirCategoryAndOnlyWhileItLives)
{
    // Installed before the route, so that this is the handler the route finds and must put back.
    const QtMessageHandler testHandler = qInstallMessageHandler(earlierHandler);
    earlierHandlerMessages.clear();
    RecordingSink sink;
    {
        const QtMessageLog route(sink, "org.lumeno.Lumeno");
        // A warning of Qt's own making, under Qt's category for it.
        QObject object;
        // The leading 2 and 1 are the codes that SIGNAL() and SLOT() put before a signature.
        // QObject has no such signal, so connect() returns false and Qt prints a warning.
        EXPECT_FALSE(QObject::connect(&object, "2noSuchSignal()", &object, "1deleteLater()"));
        const QLoggingCategory xcb("qt.qpa.xcb");
        qCCritical(xcb, "X error");
        qInfo("plain");
    }
    // The route is gone by now, so this must reach the earlier handler and add nothing to the
    // sink.
    qWarning("after");
    qInstallMessageHandler(testHandler);

    using Line = RecordingSink::Line;
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[0].category, "qt.core.qobject.connect");
    // A Qt warning arrives as an error, just as the critical message below does.
    EXPECT_EQ(sink.lines[0].level, LogLevel::error);
    EXPECT_NE(sink.lines[0].message.find("noSuchSignal"), std::string::npos) << sink.lines[0].message;
    EXPECT_EQ(sink.lines[1], (Line{"org.lumeno.Lumeno", "qt.qpa.xcb", LogLevel::error, "X error"}));
    // qInfo() names no category, and such a message is filed under plain "qt".
    EXPECT_EQ(sink.lines[2], (Line{"org.lumeno.Lumeno", "qt", LogLevel::info, "plain"}));
    EXPECT_EQ(earlierHandlerMessages, std::vector<std::string>{"after"});
}

} // namespace
