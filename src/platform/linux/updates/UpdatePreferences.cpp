#include "UpdatePreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace lumeno::platform {

namespace {

const QString skippedKey = QStringLiteral("skipped-version");
const QString checksKey = QStringLiteral("automatically-checks");
const QString downloadsKey = QStringLiteral("automatically-downloads");
// A few lines at most; anything bigger is not ours.
constexpr qint64 maximumFileSize = 4096;

std::optional<bool> parseBool(const QString& text)
{
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

UpdatePreferences::UpdatePreferences(QString path, Logger logger) : path(std::move(path)), logger(std::move(logger))
{
    load();
}

QString UpdatePreferences::defaultPath(const QString& bundleIdentifier)
{
    // GenericConfigLocation follows $XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           bundleIdentifier + QStringLiteral("/updates.conf");
}

void UpdatePreferences::load()
{
    QFile file(path);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize) {
        logger.error(QStringLiteral("Ignoring the update preferences in %1: not readable or too large")
                         .arg(path)
                         .toStdString());
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        bool understood = equals > 0;
        if (understood && key == skippedKey) {
            skipped = AppcastVersion::parse(value.toStdString());
            understood = skipped.has_value();
        } else if (understood && key == checksKey) {
            const auto flag = parseBool(value);
            checks = flag.value_or(false);
            understood = flag.has_value();
        } else if (understood && key == downloadsKey) {
            const auto flag = parseBool(value);
            downloads = flag.value_or(false);
            understood = flag.has_value();
        } else {
            understood = false;
        }
        if (!understood) {
            logger.error(QStringLiteral("Ignoring a line of %1 that is not understood: %2")
                             .arg(path, line.left(80))
                             .toStdString());
        }
    }
}

bool UpdatePreferences::setSkippedVersion(const AppcastVersion& version)
{
    if (skipped && *skipped == version) {
        return true;
    }
    skipped = version;
    return save();
}

bool UpdatePreferences::setAutomaticallyChecks(bool value)
{
    if (checks == value) {
        return true;
    }
    checks = value;
    return save();
}

bool UpdatePreferences::setAutomaticallyDownloads(bool value)
{
    if (downloads == value) {
        return true;
    }
    downloads = value;
    return save();
}

bool UpdatePreferences::save()
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        logger.error(QStringLiteral("Could not create the folder of %1").arg(path).toStdString());
        return false;
    }
    QString contents;
    if (skipped) {
        contents += skippedKey + QLatin1Char('=') + QString::fromStdString(skipped->text()) + QLatin1Char('\n');
    }
    contents += checksKey + QLatin1Char('=') + boolText(checks) + QLatin1Char('\n');
    contents += downloadsKey + QLatin1Char('=') + boolText(downloads) + QLatin1Char('\n');

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents.toUtf8()) < 0 || !file.commit()) {
        logger.error(QStringLiteral("Could not store the update preferences in %1: %2")
                         .arg(path, file.errorString())
                         .toStdString());
        return false;
    }
    return true;
}

} // namespace lumeno::platform
