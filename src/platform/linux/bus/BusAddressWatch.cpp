/*
 * Calls an attempt function until it succeeds, prompted by changes in the socket's folder, by a
 * single-shot timer, or by both. Each prompt ends in tryNow(), which on failure decides whether
 * the timer is armed again and on success ends both through stop().
 */
#include "platform/linux/bus/BusAddressWatch.h"

#include <QFileInfo>

#include <algorithm>

namespace lumeno::platform {

BusAddressWatch::BusAddressWatch(const QString& address, std::function<bool()> attempt)
    : socket(socketPath(address)), attempt(std::move(attempt))
{
    retry.setSingleShot(true);
    connect(&retry, &QTimer::timeout, this, [this] { tryNow(); });
    connect(&folderWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
        // A new daemon replaces the socket file: the first chance, at once.
        nextRetry = firstRetry;
        // Cancels the pending retry; tryNow() arms a new one if it is still needed.
        retry.stop();
        tryNow();
    });
}

void BusAddressWatch::start()
{
    active = true;
    nextRetry = firstRetry;
    if (socket) {
        watchFolder();
    }
    tryNow();
}

void BusAddressWatch::stop()
{
    active = false;
    retry.stop();
    if (const QStringList folders = folderWatch.directories(); !folders.isEmpty()) {
        folderWatch.removePaths(folders);
    }
}

std::optional<QString> BusAddressWatch::socketPath(const QString& address)
{
    // transport:key=value,key=value;next-address, with values %-escaped.
    const QString first = address.section(QLatin1Char(';'), 0, 0);
    if (!first.startsWith(QLatin1String("unix:"))) {
        return std::nullopt;
    }
    // For unix:path=/run/bus,guid=1 the pairs are path=/run/bus and guid=1, and the result is
    // /run/bus.
    const QStringList pairs = first.mid(5).split(QLatin1Char(','));
    for (const QString& pair : pairs) {
        if (pair.startsWith(QLatin1String("path="))) {
            const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(5).toUtf8()));
            if (QFileInfo(path).isAbsolute()) {
                return path;
            }
        }
    }
    return std::nullopt;
}

void BusAddressWatch::tryNow()
{
    if (!active) {
        return;
    }
    if (attempt()) {
        stop();
        return;
    }
    // The folder itself may have gone (the session's runtime folder at
    // logout) and come back; without it only the timer is left.
    if (!socket || !watchFolder() || QFileInfo::exists(*socket)) {
        // Skipped while the folder is watched and the socket file is absent, since the file's
        // creation prompts the next try.
        retryLater();
    }
}

void BusAddressWatch::retryLater()
{
    retry.start(nextRetry);
    // The delays run 1, 2, 4, 8 and 16 seconds, then stay at 30.
    nextRetry = std::min(nextRetry * 2, longestRetry);
}

bool BusAddressWatch::watchFolder()
{
    // QFileSystemWatcher drops a folder that was removed, so an empty list means the watch must be
    // set, or set again.
    if (!folderWatch.directories().isEmpty()) {
        return true;
    }
    return folderWatch.addPath(QFileInfo(*socket).absolutePath());
}

} // namespace lumeno::platform
