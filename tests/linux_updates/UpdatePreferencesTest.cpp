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

TEST_F(UpdatePreferencesTest, LinesItDoesNotUnderstandAreLoggedAndIgnored)
{
    write("skipped-version=2.0-beta\nautomatically-checks=yes\nautomatically-downloads=true\nnonsense\n"
          "colour=blue\n\xff\xfe\n");

    const UpdatePreferences preferences = open();

    EXPECT_FALSE(preferences.skippedVersion());
    EXPECT_FALSE(preferences.automaticallyChecks());
    EXPECT_TRUE(preferences.automaticallyDownloads());
    EXPECT_EQ(log.lines.size(), 5u);
}

TEST_F(UpdatePreferencesTest, AFileFarTooLargeIsNotRead)
{
    write("skipped-version=9.9\n" + QByteArray(64 * 1024, '#'));

    EXPECT_FALSE(open().skippedVersion());
    EXPECT_EQ(log.lines.size(), 1u);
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
