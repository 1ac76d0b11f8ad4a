#include "UpdatePreferences.h"
#include "UpdateTestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

class UpdatePreferencesTest : public ::testing::Test {
protected:
    UpdatePreferences open() { return UpdatePreferences(path, Logger(log, "org.lumeno.Lumeno", "updates")); }

    void write(const QByteArray& contents)
    {
        QDir().mkpath(folder.path() + QStringLiteral("/org.lumeno.Lumeno"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QByteArray contents() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
    }

    QTemporaryDir folder;
    QString path = folder.path() + QStringLiteral("/org.lumeno.Lumeno/updates.conf");
    testing::RecordingLog log;
};

TEST_F(UpdatePreferencesTest, ASkipIsStoredAndReadBackAndNothingElseIsWrittenUnasked)
{
    {
        UpdatePreferences preferences = open();
        EXPECT_TRUE(preferences.setAutomaticallyChecks(false));
        EXPECT_TRUE(preferences.setAutomaticallyDownloads(false));
        EXPECT_EQ(contents(), "(absent)");
        EXPECT_TRUE(preferences.setSkippedVersion(*AppcastVersion::parse("2.1")));
    }
    EXPECT_EQ(contents(), "skipped-version=2.1\nautomatically-checks=false\nautomatically-downloads=false\n");

    const UpdatePreferences again = open();
    ASSERT_TRUE(again.skippedVersion());
    EXPECT_EQ(again.skippedVersion()->text(), "2.1");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UpdatePreferencesTest, LinesItDoesNotUnderstandAreLoggedOnceAndKeptOnARewrite)
{
    write("# mine\nskipped-version=2.0-beta\nautomatically-checks=yes\nautomatically-downloads=true\nnonsense\n"
          "colour=blue\n");

    UpdatePreferences preferences = open();

    EXPECT_FALSE(preferences.skippedVersion());
    EXPECT_FALSE(preferences.automaticallyChecks());
    EXPECT_TRUE(preferences.automaticallyDownloads());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines.front().find("4 lines not understood"), std::string::npos) << log.lines.front();

    // Skip This Version replaces its own line where it stood and leaves the
    // person's lines as they wrote them.
    EXPECT_TRUE(preferences.setSkippedVersion(*AppcastVersion::parse("2.1")));
    EXPECT_EQ(contents(), "# mine\nskipped-version=2.1\nautomatically-checks=false\nautomatically-downloads=true\n"
                          "nonsense\ncolour=blue\n");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(UpdatePreferencesTest, AFileThatIsNotOursIsSetAsideWithOneLine)
{
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"not UTF-8", "skipped-version=9.9\n\xff\xfe\n"},
        {"control bytes", "skipped-version=9.9\n\x1b[31mred\x07\n" + QByteArray(2000, '\x01')},
        {"far too large", "skipped-version=9.9\n" + QByteArray(64 * 1024, '#')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        log.lines.clear();
        write(c.contents);

        UpdatePreferences preferences = open();

        EXPECT_FALSE(preferences.skippedVersion());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines.front().find("kept it as"), std::string::npos) << log.lines.front();
        EXPECT_EQ(contents(), "(absent)");
        const QStringList aside =
            QDir(folder.path() + QStringLiteral("/org.lumeno.Lumeno")).entryList({QStringLiteral("updates.conf.broken-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(folder.path() + QStringLiteral("/org.lumeno.Lumeno/") + aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.contents);

        // Afresh: a choice is stored in a new file of its own.
        EXPECT_TRUE(preferences.setSkippedVersion(*AppcastVersion::parse("2.1")));
        EXPECT_TRUE(contents().startsWith("skipped-version=2.1\n"));
    }
}

TEST_F(UpdatePreferencesTest, AFailedWriteIsReportedAndLogged)
{
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(folder.path() + QStringLiteral("/org.lumeno.Lumeno"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    UpdatePreferences preferences = open();
    EXPECT_FALSE(preferences.setSkippedVersion(*AppcastVersion::parse("2.1")));
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace lumeno::platform
